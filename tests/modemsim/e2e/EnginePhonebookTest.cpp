/*
 * Tests the engine's contact and group calls against the simulated card's phonebooks. Storage 0
 * contacts are checked against the card's "SM" entries and storage 1 against "ME", both read
 * directly through inspect. Storage 2 records are checked only by reading them back through the
 * engine. walk and groups gather every record with the first/next calls. ready() waits for the
 * SIM-status message before any phonebook access.
 */
#include "EngineFixture.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace modemsim {
namespace {

using namespace std::chrono_literals;

MEC_ContactRecord contactFor(uint8_t storage, const char* name, const char* number)
{
    MEC_ContactRecord r{};
    r.storage = storage;
    // Copying at most size-1 bytes into a zeroed record keeps the last byte zero, so an overlong
    // input is cut but stays terminated.
    std::strncpy(r.name, name, sizeof r.name - 1);
    std::strncpy(r.numbers[0].number, number, sizeof r.numbers[0].number - 1);
    return r;
}

std::vector<MEC_ContactRecord> walk(uint8_t storage)
{
    std::vector<MEC_ContactRecord> out;
    MEC_ContactRecord r{};
    r.storage = storage;
    // The loop stops at the first status other than MEC_OK. The record is cleared and its storage
    // set again before each next call, so nothing from the last contact carries over.
    for (int status = MEC_GetFirstContact(&r); status == MEC_OK; status = MEC_GetNextContact(&r)) {
        out.push_back(r);
        r = MEC_ContactRecord{};
        r.storage = storage;
    }
    return out;
}

std::vector<MEC_GroupRecord> groups(uint8_t storage)
{
    std::vector<MEC_GroupRecord> out;
    MEC_GroupRecord g{};
    g.storage = storage;
    for (int status = MEC_GetFirstGroup(&g); status == MEC_OK; status = MEC_GetNextGroup(&g)) {
        out.push_back(g);
        g = MEC_GroupRecord{};
        g.storage = storage;
    }
    return out;
}

class EnginePhonebookTest : public EngineFixture {
protected:
    void ready(const char* scenario)
    {
        start(scenario);
        ASSERT_EQ(MEC_NetcardStart(), 0);
        m_clock.advance(1500ms);
        // Waiting for this message ensures the SIM's files have loaded, so loads do not return
        // MEC_ERR_SIM_BUSY.
        ASSERT_TRUE(engineEvents().waitForMessage(WM_ENGINE_SIM_STATUS, 2));
    }

    std::map<int, PhonebookSlot> simEntries()
    {
        std::map<int, PhonebookSlot> entries;
        // Reads the card's own SM entries inside inspect, bypassing the engine.
        card().inspect([&](const CardModel& m) { entries = m.phonebook().entries("SM"); });
        return entries;
    }
};

TEST_F(EnginePhonebookTest, ReadsTheSimsContactsWithTheirAlphabets)
{
    ready("ready");
    ASSERT_EQ(MEC_LoadContacts(0), MEC_OK);
    EXPECT_EQ(MEC_GetContactCount(0), 4u);
    const auto contacts = walk(0);
    ASSERT_EQ(contacts.size(), 4u);
    EXPECT_EQ(contacts[0].index, 1u);
    EXPECT_STREQ(contacts[0].name, "Anna Schmidt");
    EXPECT_STREQ(contacts[0].numbers[0].number, "+491701234567");
    EXPECT_STREQ(contacts[1].numbers[0].number, "0301234567");
    EXPECT_STREQ(contacts[2].name, "\u041C\u0430\u0440\u0438\u044F");
    // Slot 4 is empty in this scenario, so the fourth contact has index 5.
    EXPECT_EQ(contacts[3].index, 5u) << "an empty slot in between is no contact";
    EXPECT_EQ(contacts[3].storage, 0);

    MEC_ZdonPara para{};
    ASSERT_EQ(MEC_GetZdonPara(&para), MEC_OK);
    // After the SIM's names were read in other alphabets, operator queries still come back as
    // plain text.
    EXPECT_STREQ(para.operatorName, "China Mobile") << "the card talks plain text again";
}

TEST_F(EnginePhonebookTest, ASimStillLoadingItsFilesSaysSoAndReadsLater)
{
    start("ready");
    ASSERT_EQ(MEC_NetcardStart(), 0);
    // Before the files load, the load reports busy and caches nothing, so the walk start finds
    // nothing stored.
    EXPECT_EQ(MEC_LoadContacts(0), MEC_ERR_SIM_BUSY);
    MEC_ContactRecord r{};
    EXPECT_EQ(MEC_GetFirstContact(&r), MEC_ERR_NOTHING_STORED) << "nothing was read";
    m_clock.advance(1500ms);
    ASSERT_TRUE(engineEvents().waitForMessage(WM_ENGINE_SIM_STATUS, 2));
    ASSERT_EQ(MEC_LoadContacts(0), MEC_OK);
    EXPECT_EQ(walk(0).size(), 4u);
}

TEST_F(EnginePhonebookTest, TheModemsPhonebookIsKeptApartFromTheSims)
{
    ready("ready");
    MEC_ContactRecord r = contactFor(1, "Workshop", "+4940123");
    ASSERT_EQ(MEC_NewContact(&r), MEC_OK);
    // The first modem contact takes index 1 in ME, and the SIM's four entries stay untouched.
    EXPECT_EQ(r.index, 1u);
    EXPECT_EQ(r.storage, 1);
    std::map<int, PhonebookSlot> modem;
    card().inspect([&](const CardModel& m) { modem = m.phonebook().entries("ME"); });
    ASSERT_EQ(modem.size(), 1u);
    EXPECT_EQ(modem.at(1).text, "Workshop");
    EXPECT_EQ(simEntries().size(), 4u);
    EXPECT_EQ(MEC_GetContactCount(1), 1u);
    ASSERT_EQ(MEC_LoadContacts(0), MEC_OK);
    EXPECT_EQ(walk(0).size(), 4u) << "the SIM is read after the modem's book was used";
}

struct SimWriteCase {
    const char* name;
    const char* contactName;
    const char* number;
    int status;
    const char* storedName;    // as the card keeps it and the engine reads it back
    const char* storedNumber;
};

class SimWrites : public EnginePhonebookTest, public testing::WithParamInterface<SimWriteCase> {};

TEST_P(SimWrites, AreKeptByTheCardAndReadBack)
{
    const SimWriteCase& c = GetParam();
    ready("ready");
    ASSERT_EQ(MEC_LoadContacts(0), MEC_OK);
    MEC_ContactRecord r = contactFor(0, c.contactName, c.number);
    ASSERT_EQ(MEC_NewContact(&r), c.status);
    if (c.status != MEC_OK) {
        EXPECT_EQ(simEntries().size(), 4u) << "nothing written";
        return;
    }
    // Slot 4 is the ready scenario's only gap below 5, so a new SIM contact goes there.
    EXPECT_EQ(r.index, 4u) << "the lowest free slot";
    EXPECT_STREQ(r.name, c.storedName);
    const auto entries = simEntries();
    ASSERT_EQ(entries.count(4), 1u);
    EXPECT_EQ(entries.at(4).text, c.storedName);
    EXPECT_EQ(entries.at(4).number, c.storedNumber);

    ASSERT_EQ(MEC_LoadContacts(0), MEC_OK);
    const auto contacts = walk(0);
    ASSERT_EQ(contacts.size(), 5u);
    EXPECT_STREQ(contacts[3].name, c.storedName);
    EXPECT_STREQ(contacts[3].numbers[0].number, c.storedNumber);

    ASSERT_EQ(MEC_DeleteContact(4, 0), MEC_OK);
    EXPECT_EQ(simEntries().count(4), 0u);
    EXPECT_EQ(MEC_GetContactCount(0), 4u);
}

// Plain names are cut to 14 characters ("Maximilian Mus"). Cyrillic names and the name with a
// quote are cut to 7 ("Al \"Ace"). Spaces, brackets and hyphens are dropped from numbers. Letters
// or a 41-digit number are refused with MEC_ERR_BAD_ARGUMENT.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimWrites,
    testing::Values(
        SimWriteCase{"Plain", "Carl", "+4930555", MEC_OK, "Carl", "+4930555"},
        SimWriteCase{"PlainCutToTheField", "Maximilian Mustermann", "0301", MEC_OK, "Maximilian Mus", "0301"},
        SimWriteCase{"Cyrillic", "\u0414\u043C\u0438\u0442\u0440\u0438\u0439", "+7495", MEC_OK,
                     "\u0414\u043C\u0438\u0442\u0440\u0438\u0439", "+7495"},
        SimWriteCase{"CyrillicCutToWholeCharacters",
                     "\u0410\u043B\u0435\u043A\u0441\u0430\u043D\u0434\u0440\u0430", "+7495", MEC_OK,
                     "\u0410\u043B\u0435\u043A\u0441\u0430\u043D", "+7495"},
        SimWriteCase{"QuoteGoesAsUcs2", "Al \"Ace\"", "112233", MEC_OK, "Al \"Ace", "112233"},
        SimWriteCase{"NumberAsPeopleWriteIt", "Dora", "+49 (30) 123-45", MEC_OK, "Dora", "+493012345"},
        SimWriteCase{"NumberWithLetters", "Eve", "0800-FLOWERS", MEC_ERR_BAD_ARGUMENT, "", ""},
        SimWriteCase{"NumberTooLong", "Fay", "+12345678901234567890123456789012345678901", MEC_ERR_BAD_ARGUMENT, "", ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(EnginePhonebookTest, AFullSimTakesNoMoreAndAnEmptySimReadsEmpty)
{
    ready("full-phonebook");
    ASSERT_EQ(MEC_LoadContacts(0), MEC_OK);
    EXPECT_EQ(MEC_GetContactCount(0), 250u);
    EXPECT_EQ(walk(0).size(), 250u);
    MEC_ContactRecord r = contactFor(0, "One more", "123");
    EXPECT_NE(MEC_NewContact(&r), MEC_OK);

    // After the reshape the load still succeeds, with a count of 0 and no first contact.
    card().update([](CardModel& m) { m.phonebook().reshape("SM", {0, 40, 14}); });
    EXPECT_EQ(MEC_LoadContacts(0), MEC_OK) << "a SIM without phonebook entries reads as empty";
    EXPECT_EQ(MEC_GetContactCount(0), 0u);
    MEC_ContactRecord first{};
    EXPECT_EQ(MEC_GetFirstContact(&first), MEC_ERR_NOTHING_STORED);
}

TEST_F(EnginePhonebookTest, ATinySimKeepsShortNamesAndNumbers)
{
    ready("tiny-phonebook");
    MEC_ContactRecord r = contactFor(0, "Alexander", "0123456789");
    // On this SIM the name is cut to 6 characters, 10 digits are accepted and 11 are refused.
    ASSERT_EQ(MEC_NewContact(&r), MEC_OK) << "written without a load before";
    EXPECT_STREQ(r.name, "Alexan");
    MEC_ContactRecord tooLong = contactFor(0, "Bo", "01234567890");
    EXPECT_EQ(MEC_NewContact(&tooLong), MEC_ERR_BAD_ARGUMENT);
    MEC_ContactRecord update = contactFor(0, "Zed", "999");
    // SetContact overwrites the slot at r.index on the card.
    ASSERT_EQ(MEC_SetContact(r.index, &update), MEC_OK);
    EXPECT_EQ(simEntries().at(int(r.index)).text, "Zed");
}

TEST_F(EnginePhonebookTest, PcContactsKeepEveryByteAndGroupsTheirNames)
{
    ready("ready");
    MEC_ContactRecord r = contactFor(2, "\u00C9mile Zola", "+33123456789");
    std::strcpy(r.email, "emile@example.org");
    std::strcpy(r.numbers[2].number, "0612345678");
    r.groupId = 2009;
    // Non-zero bytes in the reserved and extra fields make the memcmp below prove the whole record
    // is kept.
    r.reserved782[5] = 0xAB;
    r.numbers[4].extra[0] = 0xCD;
    ASSERT_EQ(MEC_NewContact(&r), MEC_OK);
    EXPECT_EQ(r.index, 1u);
    MEC_ContactRecord second = contactFor(2, "Second", "1");
    ASSERT_EQ(MEC_NewContact(&second), MEC_OK);
    EXPECT_EQ(second.index, 2u);
    EXPECT_EQ(MEC_GetContactCount(2), 2u);

    auto contacts = walk(2);
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(std::memcmp(&contacts[0], &r, sizeof r), 0) << "the record comes back byte for byte";

    std::strcpy(r.name, "Emile");
    ASSERT_EQ(MEC_SetContact(r.index, &r), MEC_OK);
    ASSERT_EQ(MEC_DeleteContact(second.index, 2), MEC_OK);
    contacts = walk(2);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_STREQ(contacts[0].name, "Emile");
    // Deleting the same index again fails.
    EXPECT_NE(MEC_DeleteContact(second.index, 2), MEC_OK) << "already gone";

    MEC_GroupRecord g{};
    g.storage = 2;
    g.groupId = 2009;
    std::strcpy(g.name, "Family");
    ASSERT_EQ(MEC_SaveGroup(&g), MEC_OK);
    // SaveGroup creates a group and refuses an id already in use. SetGroup renames the existing
    // one.
    EXPECT_NE(MEC_SaveGroup(&g), MEC_OK) << "the id is taken";
    std::strcpy(g.name, "Friends");
    ASSERT_EQ(MEC_SetGroup(&g), MEC_OK);
    auto pc = groups(2);
    ASSERT_EQ(pc.size(), 1u);
    EXPECT_STREQ(pc[0].name, "Friends");
    EXPECT_EQ(pc[0].size, 42u);
    ASSERT_EQ(MEC_DeleteGroup(2009, 2), MEC_OK);
    EXPECT_TRUE(groups(2).empty());

    auto me = groups(1);
    // The modem storage lists seven fixed groups with empty names. Group id 3 is the third of
    // them, SaveGroup cannot add to the seven, and the SIM lists no groups.
    ASSERT_EQ(me.size(), 7u) << "the modem memory's seven groups";
    EXPECT_STREQ(me[0].name, "");
    MEC_GroupRecord work{};
    work.storage = 1;
    work.groupId = 3;
    std::strcpy(work.name, "Work");
    ASSERT_EQ(MEC_SetGroup(&work), MEC_OK);
    EXPECT_STREQ(groups(1)[2].name, "Work");
    EXPECT_EQ(MEC_SaveGroup(&work), MEC_ERR_BAD_ARGUMENT) << "the seven are fixed";
    EXPECT_TRUE(groups(0).empty()) << "the SIM keeps no groups";
}

} // namespace
} // namespace modemsim
