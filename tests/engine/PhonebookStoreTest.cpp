// FieldLimits names a member "slots", which Qt's keyword macro would swallow: before Qt.
#include "engine/fieldsize/FieldLimits.h"

#include "MemoryPhonebook.h"

#include "engine/phonebook/ContactLimits.h"
#include "engine/phonebook/TBL_pb.h"
#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using contacts::PcStorage;
using contacts::SimStorage;

// Reads a fixed char field up to its terminator, or all N bytes if there is no terminator.
template <std::size_t N>
std::string text(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

template <std::size_t N>
void set(char (&field)[N], const std::string& value)
{
    // Zeroes the whole field, then copies at most N - 1 bytes, so the last byte stays a
    // terminator; longer values are cut byte-wise.
    std::memset(field, 0, N);
    std::memcpy(field, value.data(), std::min(value.size(), N - 1));
}

bool validUtf8(const std::string& s)
{
    // Only well-formed UTF-8 survives the round trip through UTF-16, so a cut inside a multi-byte
    // character fails here.
    return platform::utf16ToUtf8(platform::utf8ToUtf16(s)) == s;
}

class PhonebookStore : public testing::Test {
protected:
    std::vector<std::string> names(std::uint8_t storage) const
    {
        std::vector<std::string> out;
        for (const ContactRecord& r : m_store->Contacts(storage))
            out.push_back(text(r.name));
        return out;
    }

    // TBL_pb reads from the engine when it is built, so tests fill m_engine before calling Open.
    void Open() { m_store = std::make_unique<TBL_pb>(m_engine); }

    MemoryPhonebook m_engine;
    std::unique_ptr<TBL_pb> m_store;
};

struct NumberCase {
    const char* name;
    const char* stored;
    const char* searched;
    bool found;
};

TEST_F(PhonebookStore, FindByNumberComparesTheLastNineCharacters)
{
    // Matching compares the last nine characters, e.g. +8613912345678 and 013912345678 both end in
    // 912345678. A number shorter than nine matches only the same number, so 12345678 misses
    // 912345678, and the stored +4912345678 misses 12345678. An empty search never matches.
    const NumberCase cases[] = {
        {"InternationalFindsNational", "013912345678", "+8613912345678", true},
        {"NationalFindsInternational", "+4917012345678", "017012345678", true},
        {"EightCharactersMatchTheSameEight", "12345678", "12345678", true},
        {"EightCharactersMissANine", "12345678", "912345678", false},
        {"NineOfALongerNumberMissEight", "+4912345678", "12345678", false},
        {"OtherDigitsBeforeTheLastNine", "+4917112345678", "+4918112345678", true},
        {"DifferentLastDigit", "+4917012345678", "+4917012345679", false},
        {"EmptySearchFindsNothing", "017012345678", "", false},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPhonebook engine;
        // Other comes first so that a hit is not just the first contact, and Anna's number sits in
        // her second slot, after an empty one.
        engine.Put(PcStorage, "Other", {"555"});
        engine.Put(PcStorage, "Anna", {"", c.stored});
        TBL_pb store(engine);
        ContactRecord found{};
        found.storage = PcStorage;
        const int result = store.FindByNumber(c.searched, &found);
        EXPECT_EQ(result, c.found ? TBL_pb::Ok : TBL_pb::NoContactForNumber);
        if (c.found) {
            EXPECT_EQ(text(found.name), "Anna");
        }
    }
}

TEST_F(PhonebookStore, FindByNumberGivesTheFirstContactOfTheAskedStorageAndFollowsChanges)
{
    m_engine.Put(PcStorage, "First", {"+4917012345678"});
    m_engine.Put(PcStorage, "Second", {"017012345678"});
    m_engine.Put(SimStorage, "On SIM", {"0301111111"});
    Open();
    ASSERT_EQ(m_store->LoadContacts(SimStorage), 0);

    ContactRecord found{};
    found.storage = PcStorage;
    // Characters are not stripped before comparing, so the last nine here include the space and
    // match neither entry.
    ASSERT_EQ(m_store->FindByNumber("0170 12345678", &found), TBL_pb::NoContactForNumber);
    // Both PC contacts end in 012345678; the first one in list order is returned.
    ASSERT_EQ(m_store->FindByNumber("017012345678", &found), 0);
    EXPECT_EQ(text(found.name), "First");
    // storage is reset before each search because it selects the storage that is searched, and the
    // SIM's number is not in PC.
    found.storage = PcStorage;
    EXPECT_EQ(m_store->FindByNumber("0301111111", &found), TBL_pb::NoContactForNumber);

    // The record filled by the last successful search identifies the contact to remove, so Second
    // becomes the first match afterwards.
    ASSERT_EQ(m_store->RemoveContact(&found), 0);
    found = {};
    found.storage = PcStorage;
    ASSERT_EQ(m_store->FindByNumber("017012345678", &found), 0);
    EXPECT_EQ(text(found.name), "Second");
    // Unlike FindByNumber here, LookupName reaches the SIM contact: +49301111111 and 0301111111
    // share the last nine 301111111. With no match the name is empty.
    EXPECT_EQ(m_store->LookupName("+49301111111"), "On SIM");
    EXPECT_EQ(m_store->LookupName("+49301111112"), "");
}

TEST_F(PhonebookStore, LookupNameAsksThePcBeforeTheSim)
{
    m_engine.Put(SimStorage, "SIM name", {"+4917012345678"});
    m_engine.Put(PcStorage, "PC name", {"017012345678"});
    Open();
    ASSERT_EQ(m_store->LoadContacts(SimStorage), 0);
    // Both storages match, and the PC entry wins even though the SIM entry was added first.
    EXPECT_EQ(m_store->LookupName("+4917012345678"), "PC name");
}

// The limits of a storage for the fitting table: 7-bit length, UCS-2 length, numbers kept.
struct FitCase {
    const char* name;
    std::string before;
    std::uint32_t defaultLength;
    std::uint32_t ucs2Length;
    std::string after;
};

TEST_F(PhonebookStore, FittingCutsNamesToWholeCharacters)
{
    // A name of 7-bit characters within the default length, é and ü included, is kept; a longer
    // one is cut to that length, e.g. 21 characters to 14. € counts as two, so only "Cost 10 " (8)
    // fits in 9. Names that need UCS-2 are cut to the UCS-2 length in whole characters, e.g. 7
    // Cyrillic letters or Chinese characters.
    const FitCase cases[] = {
        {"SevenBitWithinIsKept", "Maria Schmidt", 14, 7, "Maria Schmidt"},
        {"SevenBitWithAccentWithinIsKept", "Renée Müller", 14, 7, "Renée Müller"},
        {"SevenBitTooLongIsCutByItsLength", "Maximilian Mustermann", 14, 7, "Maximilian Mus"},
        {"ExtensionCharacterCountsTwice", "Cost 10 €uros", 9, 4, "Cost 10 "},
        {"CyrillicTooLongKeepsWholeLetters", "Александра Петрова", 14, 7, "Алексан"},
        {"ChineseTooLongKeepsWholeCharacters", "张伟张伟张伟张伟张伟", 14, 7, "张伟张伟张伟张"},
        {"CutStopsWhereTheRestIsSevenBit", "Anna Жанна", 14, 4, "Anna "},
        {"GreekCapitalsAreSevenBit", "Anna Δ Ω", 14, 4, "Anna Δ Ω"},
        {"MixedCutUntilTheRestIsSevenBitThenByItsLength", "Annabelle Wiegand Ж", 8, 1, "Annabell"},
        {"NoNameFieldEmptiesIt", "Maria", 0, 0, ""},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ContactRecord r{};
        set(r.name, c.before);
        FieldLimits d{};
        FieldLimits u{};
        d.slot[2] = c.defaultLength;
        u.slot[2] = c.ucs2Length;
        // Slot 2 is the name length and slot 9 allows one number. Mixed names lose characters from
        // the end until the rest is 7-bit, and that rest is then cut to the default length. "Anna
        // Жанна" becomes "Anna ", and "Annabelle Wiegand Ж" loses Ж, then is cut to 8. A zero name
        // length empties the name.
        d.slot[9] = 1;
        TBL_pb::FitContactFields(r, SimStorage, d, u);
        EXPECT_EQ(text(r.name), c.after);
        // Every cut must end on a character boundary.
        EXPECT_TRUE(validUtf8(text(r.name)));
    }
}

TEST_F(PhonebookStore, FittingEmptiesWhatTheStorageLacksAndCarriesTheEnginesBytes)
{
    ContactRecord r{};
    set(r.name, "Anna");
    set(r.email, "anna@example.org");
    set(r.note, "note");
    set(r.web, "example.org");
    set(r.textA, "a");
    for (int i = 0; i < ContactRecord::NumberCount; ++i)
        set(r.numbers[i].number, "+49170123456789012345678");
    r.reserved782[5] = 0x5A;
    r.numbers[4].extra[3] = 0x77;
    r.reserved2082 = 0x1234;
    // Slot 3 caps numbers at 20 characters and slot 9 keeps two numbers. Every other default slot
    // stays 0, and those fields come out empty.
    FieldLimits d{};
    FieldLimits u{};
    d.slot[2] = 14;
    d.slot[3] = 20;
    d.slot[9] = 2;
    TBL_pb::FitContactFields(r, SimStorage, d, u);

    EXPECT_EQ(text(r.name), "Anna");
    EXPECT_EQ(text(r.email), "");
    EXPECT_EQ(text(r.note), "");
    EXPECT_EQ(text(r.web), "");
    EXPECT_EQ(text(r.textA), "");
    // A 24-character number is cut to its first 20, and numbers after the second are emptied.
    EXPECT_EQ(text(r.numbers[0].number), "+4917012345678901234");
    EXPECT_EQ(text(r.numbers[1].number), "+4917012345678901234");
    EXPECT_EQ(text(r.numbers[2].number), "");
    EXPECT_EQ(text(r.numbers[4].number), "");
    // The record takes the target storage, while reserved and extra bytes pass through unchanged.
    EXPECT_EQ(r.storage, SimStorage);
    EXPECT_EQ(r.reserved782[5], 0x5A);
    EXPECT_EQ(r.numbers[4].extra[3], 0x77);
    EXPECT_EQ(r.reserved2082, 0x1234);
}

TEST_F(PhonebookStore, AddingToAFullSimGives4402AndChangesNothing)
{
    // Two contacts fill a capacity of 2.
    m_engine.sizes[SimStorage].capacity = 2;
    m_engine.Put(SimStorage, "One", {"1"});
    m_engine.Put(SimStorage, "Two", {"2"});
    Open();
    ASSERT_EQ(m_store->LoadContacts(SimStorage), 0);

    ContactRecord r{};
    set(r.name, "Three");
    set(r.numbers[0].number, "3");
    r.storage = SimStorage;
    // The add is refused before the engine is asked, so there is no NewContact call and the list
    // and count stay the same. A PC capacity of 0 gives the PC-specific code instead.
    EXPECT_EQ(m_store->AddContact(&r), TBL_pb::SimFull);
    EXPECT_EQ(names(SimStorage), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(m_store->ContactCount(SimStorage), 2u);
    EXPECT_EQ(m_engine.Count("NewContact"), 0);

    m_engine.sizes[PcStorage].capacity = 0;
    r.storage = PcStorage;
    EXPECT_EQ(m_store->AddContact(&r), TBL_pb::PcFull);
}

TEST_F(PhonebookStore, AddUpdateRemoveKeepTheListAndCountWithTheEngine)
{
    Open();
    ContactRecord r{};
    set(r.name, "Anna");
    set(r.numbers[0].number, "+4917012345678");
    r.storage = PcStorage;
    ASSERT_EQ(m_store->AddContact(&r), 0);
    // AddContact writes the engine's index back into the record, and the later Update and Remove
    // calls rely on it.
    EXPECT_NE(r.index, 0u);
    EXPECT_EQ(m_store->ContactCount(PcStorage), 1u);

    set(r.name, "Anna B.");
    ASSERT_EQ(m_store->UpdateContact(&r), 0);
    EXPECT_EQ(names(PcStorage), std::vector<std::string>{"Anna B."});
    EXPECT_EQ(text(m_engine.contacts[PcStorage].at(r.index).name), "Anna B.");

    // One queued failure makes the next DeleteContact fail. The error is returned and the cached
    // count stays at 1, so the retry succeeds.
    m_engine.failures["DeleteContact"].push_back(7404);
    EXPECT_EQ(m_store->RemoveContact(&r), 7404);
    EXPECT_EQ(m_store->ContactCount(PcStorage), 1u);
    ASSERT_EQ(m_store->RemoveContact(&r), 0);
    EXPECT_TRUE(names(PcStorage).empty());
    EXPECT_EQ(m_store->ContactCount(PcStorage), 0u);

    // The copy is built from r's fields even though r was already removed from PC, and it lands in
    // SIM under SimGroupId.
    ContactRecord copy{};
    ASSERT_EQ(m_store->CopyContactTo(&r, SimStorage, TBL_pb::SimGroupId, &copy), 0);
    EXPECT_EQ(copy.storage, SimStorage);
    EXPECT_EQ(copy.groupId, TBL_pb::SimGroupId);
    EXPECT_EQ(names(SimStorage), std::vector<std::string>{"Anna B."});
}

TEST_F(PhonebookStore, ReadingTheSimRefreshesTheFieldSizesAndAnEmptySimIsNoFailure)
{
    Open();
    EXPECT_EQ(m_store->LoadContacts(SimStorage), 0);
    // Each SIM load refreshes the field sizes once before it reads contacts.
    EXPECT_EQ(m_engine.Count("RefreshFieldSizes"), 1);
    EXPECT_EQ(m_engine.Count("LoadContacts 0"), 1);

    m_engine.Put(SimStorage, "Anna", {"1"});
    // A failure of the load call or of the first-contact fetch is returned as is. After the failed
    // fetch the SIM list is empty, and the next load, with nothing queued, finds Anna, so each
    // queued failure affects one call.
    m_engine.failures["LoadContacts 0"].push_back(7401);
    EXPECT_EQ(m_store->LoadContacts(SimStorage), 7401);
    m_engine.failures["GetFirstContact"].push_back(7405);
    EXPECT_EQ(m_store->LoadContacts(SimStorage), 7405);
    EXPECT_TRUE(names(SimStorage).empty());
    EXPECT_EQ(m_store->LoadContacts(SimStorage), 0);
    EXPECT_EQ(names(SimStorage), std::vector<std::string>{"Anna"});
}

TEST_F(PhonebookStore, NewGroupsAreNumberedFrom2009OrAfterTheLargestId)
{
    // Ids up to 2008 give 2009; above that, the next id is one more than the given largest id.
    EXPECT_EQ(TBL_pb::NextGroupId(0), 2009u);
    EXPECT_EQ(TBL_pb::NextGroupId(5), 2009u);
    EXPECT_EQ(TBL_pb::NextGroupId(2007), 2009u);
    EXPECT_EQ(TBL_pb::NextGroupId(2008), 2009u);
    EXPECT_EQ(TBL_pb::NextGroupId(2015), 2016u);

    m_engine.PutGroup(PcStorage, 5, "Family");
    Open();
    GroupRecord g{};
    g.storage = PcStorage;
    set(g.name, "Work");
    // Group 5 exists, yet 2009 is still the first new id, then 2010, which makes three PC groups.
    ASSERT_EQ(m_store->AddGroup(&g), 0);
    EXPECT_EQ(g.groupId, 2009u);
    ASSERT_EQ(m_store->AddGroup(&g), 0);
    EXPECT_EQ(g.groupId, 2010u);
    EXPECT_EQ(m_store->GetGroups(PcStorage).size(), 3u);

    g.storage = SimStorage;
    // Adding or removing SIM groups is refused. The SIM list holds only the SimGroupId entry,
    // although GroupName can't find it.
    EXPECT_EQ(m_store->AddGroup(&g), TBL_pb::PcGroupsOnly);
    EXPECT_EQ(m_store->RemoveGroup(5, SimStorage), TBL_pb::PcGroupsOnly);
    GroupRecord name{};
    name.storage = SimStorage;
    EXPECT_EQ(m_store->GroupName(TBL_pb::SimGroupId, &name), TBL_pb::NotFound);
    ASSERT_EQ(m_store->GetGroups(SimStorage).size(), 1u);
    EXPECT_EQ(m_store->GetGroups(SimStorage)[0].groupId, TBL_pb::SimGroupId);
}

TEST_F(PhonebookStore, TheGroupTableHoldsTwentyGroups)
{
    // Nineteen existing groups plus one added reach the limit of twenty. The next add fails before
    // the engine is asked, so SaveGroup runs only once.
    for (std::uint32_t id = 1; id <= 19; ++id)
        m_engine.PutGroup(PcStorage, id, "g" + std::to_string(id));
    Open();
    GroupRecord g{};
    g.storage = PcStorage;
    set(g.name, "twentieth");
    ASSERT_EQ(m_store->AddGroup(&g), 0);
    EXPECT_EQ(m_store->AddGroup(&g), TBL_pb::TableFull);
    EXPECT_EQ(m_engine.Count("SaveGroup"), 1);
}

TEST_F(PhonebookStore, RemovingAGroupAndItsContactsRemovesExactlyThatGroupsContacts)
{
    m_engine.PutGroup(PcStorage, 2009, "Family");
    m_engine.PutGroup(PcStorage, 2010, "Work");
    m_engine.Put(PcStorage, "Mum", {"1"}, 2009);
    m_engine.Put(PcStorage, "Boss", {"2"}, 2010);
    m_engine.Put(PcStorage, "Dad", {"3"}, 2009);
    m_engine.Put(PcStorage, "Friend", {"4"}, 0);
    Open();

    // Removing a group and removing its contacts are separate calls. The second takes only Mum and
    // Dad, leaving Boss and the ungrouped Friend both in the list and in the engine. Repeating it,
    // or asking the SIM, gives NotFound.
    ASSERT_EQ(m_store->RemoveGroup(2009, PcStorage), 0);
    ASSERT_EQ(m_store->RemoveGroupContacts(2009, PcStorage), 0);
    EXPECT_EQ(names(PcStorage), (std::vector<std::string>{"Boss", "Friend"}));
    EXPECT_EQ(m_engine.contacts[PcStorage].size(), 2u);
    ASSERT_EQ(m_store->GetGroups(PcStorage).size(), 1u);
    EXPECT_EQ(text(m_store->GetGroups(PcStorage)[0].name), "Work");
    EXPECT_EQ(m_store->RemoveGroupContacts(2009, PcStorage), TBL_pb::NotFound);
    EXPECT_EQ(m_store->RemoveGroupContacts(2010, SimStorage), TBL_pb::NotFound);
}

TEST_F(PhonebookStore, RenamingAGroupChangesItsNameOnlyWhenTheEngineTookIt)
{
    m_engine.PutGroup(PcStorage, 2009, "Family");
    Open();
    GroupRecord g = m_store->GetGroups(PcStorage)[0];
    set(g.name, "Relatives");
    // While SetGroup fails, the cached name stays Family; only the successful retry renames the
    // group.
    m_engine.failures["SetGroup"].push_back(7408);
    EXPECT_EQ(m_store->UpdateGroup(&g), 7408);
    GroupRecord name{};
    name.storage = PcStorage;
    ASSERT_EQ(m_store->GroupName(2009, &name), 0);
    EXPECT_EQ(text(name.name), "Family");
    ASSERT_EQ(m_store->UpdateGroup(&g), 0);
    ASSERT_EQ(m_store->GroupName(2009, &name), 0);
    EXPECT_EQ(text(name.name), "Relatives");
}

TEST_F(PhonebookStore, NumberCharactersComeFromTheEngine)
{
    Open();
    std::string set;
    // The engine's number characters are returned, and the same set is kept for NumberCharacters.
    ASSERT_EQ(m_store->GetNumberCharacters(&set), 0);
    EXPECT_EQ(set, "0123456789+*#pw");
    EXPECT_EQ(m_store->NumberCharacters(), set);
}

TEST_F(PhonebookStore, TheLimitsOfAStorageForTheWindows)
{
    Open();
    // The expected values are what MemoryPhonebook reports: the SIM keeps one number and no email,
    // while the PC keeps five numbers.
    const ContactLimits sim = m_store->Limits(SimStorage);
    EXPECT_EQ(sim.capacity, 250u);
    EXPECT_EQ(sim.nameLength, 14u);
    EXPECT_EQ(sim.nameUcs2Length, 7u);
    EXPECT_EQ(sim.numberCount, 1u);
    EXPECT_EQ(sim.emailLength, 0u);
    EXPECT_EQ(m_store->Limits(PcStorage).numberCount, 5u);
}

} // namespace
