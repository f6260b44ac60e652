// The contacts window's and the editor's rules on their own: group names, splitting a contact
// for the SIM, the SIM's name and e-mail room, and the paste runs against the store.
#include "ScriptedCardEngine.h"

#include "engine/FieldText.h"
#include "phonebook/ContactRuns.h"
#include "phonebook/ContactsRules.h"
#include "phonebook/EditRules.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace contactsrules;

// Checks the phonebook rules as plain functions, then runs the paste against ScriptedCardEngine's
// in-memory phonebook. Contact builds a record from a storage, a name and numbers by strcpy into
// fixed arrays, so callers must keep the name within the name field and pass no more numbers than
// there are number slots. The table tests loop over Case arrays and report the case name when one
// fails. In ContactRunsTest the hooks run each engine call at once, and confirmPcToSim always
// agrees while counting how often it was asked. Names reads a storage's names back in the engine's
// order.
ContactRecord Contact(std::uint8_t storage, const char* name, std::vector<const char*> numbers)
{
    ContactRecord r{};
    r.storage = storage;
    std::strcpy(r.name, name);
    for (std::size_t i = 0; i < numbers.size(); ++i)
        std::strcpy(r.numbers[i].number, numbers[i]);
    return r;
}

TEST(ContactsRulesTest, NewGroupsTakeTheFirstFreeName)
{
    struct Case {
        const char* name;
        QStringList existing;
        QString expected;
    };
    // Names are tried in the order "my group", then "my group 0", "my group 1" and so on, and the
    // first unused one wins: with the bare name and "1" taken, the result is "0", not "2". Names
    // without this stem are ignored.
    const Case cases[] = {
        {"none yet", {}, QStringLiteral("my group")},
        {"second", {QStringLiteral("my group")}, QStringLiteral("my group 0")},
        {"third", {QStringLiteral("my group"), QStringLiteral("my group 0")}, QStringLiteral("my group 1")},
        {"a gap is filled", {QStringLiteral("my group"), QStringLiteral("my group 1")}, QStringLiteral("my group 0")},
        {"other names do not count", {QStringLiteral("Family")}, QStringLiteral("my group")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewGroupName(c.existing), c.expected) << c.name;
}

TEST(ContactsRulesTest, GroupNamesAreCheckedAndCutToWholeCharacters)
{
    const QStringList others{QStringLiteral("Family")};
    EXPECT_EQ(CheckGroupName(QStringLiteral("  "), others), RenameCheck::Empty);
    EXPECT_EQ(CheckGroupName(QStringLiteral("Family"), others), RenameCheck::Duplicate);
    // Thirty-three one-byte letters are already over the byte limit that the next case also runs
    // into.
    EXPECT_EQ(CheckGroupName(QString(33, QLatin1Char('a')), others), RenameCheck::TooLong);
    EXPECT_EQ(CheckGroupName(QStringLiteral("Work"), others), RenameCheck::Ok);
    // Twelve three-byte letters are 36 bytes: ten whole ones fit.
    const QString chinese = QString::fromUtf8("同事同事同事同事同事同事");
    EXPECT_EQ(CheckGroupName(chinese, others), RenameCheck::TooLong);
    // Cutting keeps whole three-byte letters: ten make 30 bytes, and an eleventh would make 33,
    // the same length the Latin case rejects, so no letter is split.
    EXPECT_EQ(CutGroupName(chinese), chinese.left(10));
}

TEST(ContactsRulesTest, AContactIsSplitIntoSimEntriesByItsNumbers)
{
    struct Case {
        const char* name;
        std::vector<const char*> numbers;
        int perEntry;
        std::vector<std::vector<QString>> entries;
    };
    // perEntry numbers go into each SIM entry: three numbers at two per entry give entries of 2
    // and 1. An empty first slot is dropped, so the home number moves up. A contact without
    // numbers still yields one entry that carries the name.
    const Case cases[] = {
        {"three numbers, one a SIM entry", {"0170111", "0301222", "0401333"}, 1,
         {{"0170111"}, {"0301222"}, {"0401333"}}},
        {"three numbers, two a SIM entry", {"0170111", "0301222", "0401333"}, 2,
         {{"0170111", "0301222"}, {"0401333"}}},
        {"empty mobile moves home first", {"", "0301222"}, 1, {{"0301222"}}},
        {"no number stays one entry", {}, 1, {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ContactRecord> entries = SplitForSim(Contact(2, "Anna", c.numbers), c.perEntry);
        ASSERT_EQ(entries.size(), c.entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_STREQ(entries[i].name, "Anna");
            std::vector<QString> numbers;
            // Empty slots are skipped, so the comparison sees only the filled numbers in order,
            // wherever they sit in the array.
            for (const ContactNumber& n : entries[i].numbers) {
                if (n.number[0])
                    numbers.push_back(FieldText(n.number));
            }
            EXPECT_EQ(numbers, c.entries[i]);
        }
    }
}

TEST(ContactsRulesTest, SearchExportAndMessageTexts)
{
    ContactRecord anna = Contact(2, "Anna Schmidt", {"+4917012345", "0301234"});
    std::strcpy(anna.email, "anna@example.org");
    // The search matches part of the name without regard to case, part of the e-mail and part of a
    // number; the note is not searched, as the last check shows.
    EXPECT_TRUE(MatchesSearch(anna, QStringLiteral("schm")));
    EXPECT_TRUE(MatchesSearch(anna, QStringLiteral("example")));
    EXPECT_TRUE(MatchesSearch(anna, QStringLiteral("0301")));
    EXPECT_FALSE(MatchesSearch(anna, QStringLiteral("Berlin")));
    std::strcpy(anna.note, "Berlin");
    EXPECT_FALSE(MatchesSearch(anna, QStringLiteral("Berlin")));

    // There are six tab-separated columns: name, three numbers (the third empty here), e-mail and
    // group.
    EXPECT_EQ(ExportLine(anna, QStringLiteral("Family")),
              QStringLiteral("Anna Schmidt\t+4917012345\t0301234\t\tanna@example.org\tFamily"));
    std::strcpy(anna.name, "Anna\tSchmidt");
    // The tab inside the name does not add a column: even with an empty group there are still five
    // separators, so the name's tab is not written as a tab.
    EXPECT_EQ(ExportLine(anna, QString()).count(QLatin1Char('\t')), 5);

    const ContactRecord noMobile = Contact(2, "Bob", {"", "0301"});
    // Only each contact's first number counts as its mobile; a contact whose first slot is empty
    // is skipped, and the rest are joined with ';'.
    EXPECT_EQ(JoinMobiles({anna, noMobile, Contact(0, "Carl", {"0172"})}), QStringLiteral("+4917012345;0172"));
}

TEST(ContactsRulesTest, APastedContactsGroup)
{
    ContactRecord sim = Contact(0, "Sim", {"1"});
    sim.groupId = contacts::SimGroupId;
    ContactRecord pc = Contact(2, "Pc", {"1"});
    pc.groupId = 2010;
    // A SIM contact pasted at the PC root gets group 0, and into a PC group it takes that group; a
    // PC contact keeps its group 2010 at the PC root and takes SimGroupId on the SIM.
    EXPECT_EQ(PasteGroup(sim, contacts::PcStorage, PcRoot), 0u);
    EXPECT_EQ(PasteGroup(sim, contacts::PcStorage, 2011), 2011u);
    EXPECT_EQ(PasteGroup(pc, contacts::PcStorage, PcRoot), 2010u);
    EXPECT_EQ(PasteGroup(pc, contacts::SimStorage, SimRoot), contacts::SimGroupId);
}

TEST(EditRulesTest, SimNamesKeepToTheSimsRoom)
{
    ContactLimits sim;
    // The SIM gives room for 14 one-byte characters, or 7 when the name must be stored as UCS-2.
    sim.nameLength = 14;
    sim.nameUcs2Length = 7;
    struct Case {
        const char* name;
        QString typed;
        QString kept;
    };
    // Latin names are cut at 14 characters, Cyrillic ones at 11, and Chinese ones at the 7 UCS-2
    // characters.
    const Case cases[] = {
        {"Latin within", QStringLiteral("Anna Schmidt"), QStringLiteral("Anna Schmidt")},
        {"Latin cut to fourteen", QStringLiteral("Annabelle Schmidt"), QStringLiteral("Annabelle Schm")},
        {"Cyrillic cut three shorter", QString::fromUtf8("Александра Петрова"), QString::fromUtf8("Александра ")},
        {"Cyrillic within", QString::fromUtf8("Анна"), QString::fromUtf8("Анна")},
        {"Chinese to the UCS-2 room", QString::fromUtf8("张伟张伟张伟张伟张伟"), QString::fromUtf8("张伟张伟张伟张")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editrules::FitSimName(c.typed, sim), c.kept) << c.name;

    // True only while the name still leaves room: four letters against 14. Both cut names above
    // already fill their room.
    EXPECT_TRUE(editrules::NameTakesMore(QStringLiteral("Anna"), sim));
    EXPECT_FALSE(editrules::NameTakesMore(QStringLiteral("Annabelle Schm"), sim));
    EXPECT_FALSE(editrules::NameTakesMore(QString::fromUtf8("Александра "), sim));
}

TEST(EditRulesTest, SimEmailAndNumberCharacters)
{
    // Each brace counts as two and a space also counts as two ("a b" gives 4). Any non-ASCII
    // letter makes the address unfit, and the result is -1.
    EXPECT_EQ(editrules::SimEmailLength(QStringLiteral("anna@example.org")), 16);
    EXPECT_EQ(editrules::SimEmailLength(QStringLiteral("a{b}")), 6);
    EXPECT_EQ(editrules::SimEmailLength(QStringLiteral("a b")), 4);
    EXPECT_EQ(editrules::SimEmailLength(QString::fromUtf8("anna@exämple.org")), -1);
    // Every character must come from the allowed set, so the space in the second number makes it
    // fail.
    EXPECT_TRUE(editrules::IsNumberText(QStringLiteral("+49170*#"), QStringLiteral("0123456789+*#")));
    EXPECT_FALSE(editrules::IsNumberText(QStringLiteral("0170 12"), QStringLiteral("0123456789+*#")));
}

// The paste runs against the real store over an in-memory phonebook.
class ContactRunsTest : public testing::Test {
protected:
    ContactRunHooks Hooks()
    {
        ContactRunHooks hooks;
        // Each engine call is run synchronously and its code returned unchanged.
        hooks.call = [](const std::function<int()>& call) { return call(); };
        // The hook counts each request and always allows the copy to the SIM.
        hooks.confirmPcToSim = [this] {
            ++m_confirmations;
            return true;
        };
        return hooks;
    }

    std::vector<std::string> Names(std::uint8_t storage)
    {
        std::vector<std::string> names;
        for (const ContactRecord& r : m_engine.Contacts(storage))
            names.emplace_back(r.name);
        return names;
    }

    ScriptedCardEngine m_engine;
    int m_confirmations = 0;
};

TEST_F(ContactRunsTest, APcContactWithThreeNumbersBecomesThreeSimContacts)
{
    m_engine.phonebook.Put(2, "Anna", {"0170111", "0301222", "0401333"});
    const std::vector<ContactRecord> clipboard = m_engine.Contacts(2);
    PasteTarget target{contacts::SimStorage, SimRoot, true, 1};
    // One clipboard contact is split into three SIM entries, so pasted counts contacts and added
    // counts entries. The single confirmation was asked for this PC-to-SIM paste. Because this is
    // a copy, the PC contact stays.
    const PasteResult result = PasteContacts(m_engine, clipboard, ClipMode::Copy, target, Hooks());
    EXPECT_EQ(result.pasted, 1);
    EXPECT_EQ(result.added, 3);
    EXPECT_EQ(m_confirmations, 1);
    const std::vector<ContactRecord> sim = m_engine.Contacts(0);
    ASSERT_EQ(sim.size(), 3u);
    EXPECT_STREQ(sim[0].numbers[0].number, "0170111");
    EXPECT_STREQ(sim[1].numbers[0].number, "0301222");
    EXPECT_STREQ(sim[2].numbers[0].number, "0401333");
    for (const ContactRecord& r : sim) {
        EXPECT_STREQ(r.name, "Anna");
        EXPECT_STREQ(r.numbers[1].number, "");
    }
    EXPECT_EQ(Names(2), std::vector<std::string>{"Anna"});
}

TEST_F(ContactRunsTest, CuttingPcContactsIntoAnotherGroupChangesOnlyTheirGroup)
{
    m_engine.phonebook.PutGroup(2, 2009, "Family");
    m_engine.phonebook.PutGroup(2, 2010, "Work");
    m_engine.phonebook.Put(2, "Mum", {"1"}, 2009);
    m_engine.phonebook.Put(2, "Dad", {"2"}, 2009);
    const std::vector<ContactRecord> clipboard = m_engine.Contacts(2);
    // A cut between PC groups changes only groupId. Indexes match the clipboard, and neither a
    // copy nor a remove call is made.
    const PasteResult result = PasteContacts(m_engine, clipboard, ClipMode::Cut, {contacts::PcStorage, 2010, false, 1}, Hooks());
    EXPECT_EQ(result.pasted, 2);
    const std::vector<ContactRecord> after = m_engine.Contacts(2);
    ASSERT_EQ(after.size(), 2u);
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].groupId, 2010u);
        EXPECT_EQ(after[i].index, clipboard[i].index);
    }
    EXPECT_EQ(m_engine.Count("CopyContactTo"), 0);
    EXPECT_EQ(m_engine.Count("RemoveContact"), 0);
}

TEST_F(ContactRunsTest, APasteThatFillsTheSimStopsAtTheFirstFullAnswer)
{
    // With capacity 2 and one entry already stored, only one more fits. The second copy gets the
    // full answer, so pasted is 1, fullCode records 4402 and the run ends. Two copy calls were
    // made, with no third attempt.
    m_engine.phonebook.sizes[0].capacity = 2;
    m_engine.phonebook.Put(0, "Old", {"9"});
    for (const char* name : {"A", "B", "C"})
        m_engine.phonebook.Put(2, name, {"1"});
    ASSERT_EQ(m_engine.LoadContacts(0), 0);
    const PasteResult result = PasteContacts(m_engine, m_engine.Contacts(2), ClipMode::Cut, {0, SimRoot, true, 1}, Hooks());
    EXPECT_EQ(result.pasted, 1);
    EXPECT_EQ(result.fullCode, 4402);
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(Names(0), (std::vector<std::string>{"Old", "A"}));
    // A cut contact leaves the PC only once it is on the SIM.
    EXPECT_EQ(Names(2), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(m_engine.Count("CopyContactTo"), 2);
}

TEST_F(ContactRunsTest, AFailingCopyIsTriedThreeTimesThenSkipped)
{
    m_engine.phonebook.Put(0, "A", {"1"});
    m_engine.phonebook.Put(0, "B", {"2"});
    ASSERT_EQ(m_engine.LoadContacts(0), 0);
    // Three failures are queued: the first contact's copy fails on all three tries and is skipped,
    // and the second succeeds. The run therefore does not end, and no confirmation is asked for a
    // paste to the PC.
    m_engine.failures["CopyContactTo"] = {7401, 7401, 7401};
    const PasteResult result = PasteContacts(m_engine, m_engine.Contacts(0), ClipMode::Copy, {2, PcRoot, false, 1}, Hooks());
    EXPECT_EQ(result.pasted, 1);
    EXPECT_FALSE(result.ended);
    EXPECT_EQ(Names(2), std::vector<std::string>{"B"});
    EXPECT_EQ(m_confirmations, 0);
}

} // namespace
