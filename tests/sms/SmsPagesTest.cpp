// The reader's label cuts and the start page's counters and full-storage warning.
#include "FakeSmsStore.h"

#include "sms/SmsCounters.h"
#include "sms/SmsReadRules.h"
#include "ui_common/TResStringManager.h"

#include <gtest/gtest.h>

namespace {

// Both cuts keep a value of up to 20 bytes whole. A longer one keeps 17 bytes followed by "...".
// When byte 17 falls inside a multi-byte UTF-8 character, the cut moves back to that character's
// start: the two-byte letter case keeps 16 bytes, and the three-byte characters keep five whole
// ones, 15 bytes.
TEST(SmsPagesTest, LongNamesAndNumbersAreCutNeverInsideACharacter)
{
    struct Case {
        const char* name;
        std::string (*cut)(std::string_view);
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"short name", ShortName, "Anna", "Anna"},
        {"twenty bytes", ShortName, "Annabelle Fitzgerald", "Annabelle Fitzgerald"},
        {"long name", ShortName, "Annabelle Fitzgeralds", "Annabelle Fitzger..."},
        // 16 ASCII bytes and a two-byte letter across the 17th byte.
        {"cut before a two-byte letter", ShortName, "Marie-Louise Sch\xC3\xBCtte", "Marie-Louise Sch..."},
        {"Chinese name", ShortName, "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E\xE7\x9A\x84\xE5\x85\xAC\xE5\x8F\xB8\xE7\x94\xB5\xE8\xAF\x9D",
         "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E\xE7\x9A\x84\xE5\x85\xAC..."},
        {"24 digits", ShortNumber, "+49170123456789012345678", "+4917012345678901..."},
        {"20 digits", ShortNumber, "+4917012345678901234", "+4917012345678901234"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cut(c.text), c.shown) << c.name;
}

// Installs a string table for the counter labels for the life of each test, and clears it in the
// destructor so no other test sees it.
class SmsCountersTest : public testing::Test {
protected:
    SmsCountersTest() { SetResStringManager(&m_texts); }
    ~SmsCountersTest() override { SetResStringManager(nullptr); }

    TResStringManager m_texts{StringTable{{2020, QStringLiteral("Inbox")},
                                          {2023, QStringLiteral("SIM")},
                                          {2049, QStringLiteral("messages")},
                                          {2052, QStringLiteral("SIM capacity")},
                                          {2070, QStringLiteral("PC capacity")}}};
    FakeSmsStore m_store;
};

// The SIM record has stat 2 and so sits in the inbox. Because counting is in parts, its two parts
// show as "2 messages". Until the SIM is read, only the PC count and PC capacity appear, and the
// SIM capacity text is empty.
TEST_F(SmsCountersTest, BeforeTheSimIsReadOnlyThePcIsCounted)
{
    m_store.Add(FakeSmsStore::Message(2, 1, "1"));
    m_store.Add(FakeSmsStore::Message(0, 2, "2", "abc", 2));
    const SmsCounterTexts before = CounterTexts(m_store, false);
    EXPECT_EQ(before.inbox, QStringLiteral("Inbox:1 messages"));
    EXPECT_EQ(before.simCapacity, QString());
    EXPECT_EQ(before.pcCapacity, QStringLiteral("PC capacity:1000 messages"));
    const SmsCounterTexts after = CounterTexts(m_store, true);
    EXPECT_EQ(after.inbox, QStringLiteral("Inbox:1 messages SIM:2 messages"));
    EXPECT_EQ(after.simCapacity, QStringLiteral("SIM capacity:30 messages"));
}

// A storage is full when it holds exactly its default capacity (30 for SIM, 1000 for PC); one
// fewer leaves room. A full SIM is not reported before it is read. Both storages full has its own
// warning id. Each case builds a fresh store.
TEST_F(SmsCountersTest, FullStoragesAreNamed)
{
    struct Case {
        const char* name;
        int simHeld;
        int pcHeld;
        bool simLoaded;
        std::optional<MsgId> warning;
    };
    const Case cases[] = {
        {"room everywhere", 29, 999, true, std::nullopt},
        {"SIM full", 30, 10, true, 2036_msg},
        {"SIM full, not read yet", 30, 10, false, std::nullopt},
        {"PC full", 0, 1000, true, 2068_msg},
        {"both full", 30, 1000, true, 2069_msg},
    };
    for (const Case& c : cases) {
        FakeSmsStore store;
        for (int i = 0; i < c.simHeld; ++i)
            store.Add(FakeSmsStore::Message(0, 1, "1"));
        for (int i = 0; i < c.pcHeld; ++i)
            store.Add(FakeSmsStore::Message(2, 1, "1"));
        const std::optional<MsgId> warning = FullStorageWarning(store, c.simLoaded);
        EXPECT_EQ(warning.has_value(), c.warning.has_value()) << c.name;
        if (warning && c.warning) {
            EXPECT_EQ(warning->value, c.warning->value) << c.name;
        }
    }
}

} // namespace
