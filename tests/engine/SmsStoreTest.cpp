// FieldLimits names a member "slots", which Qt's keyword macro would swallow: before Qt.
#include "engine/fieldsize/TBLSet.h"

#include "FakeEngine.h"
#include "BridgePayload.h"

#include "engine/settings/Settings.h"
#include "engine/sms/GsmAlphabet.h"
#include "engine/sms/TBL_sms.h"
#include "engine/phonebook/TBL_pb.h"
#include "MemoryPhonebook.h"
#include "platform/core/ManualClock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Builds the field sizes the fake engine reports for one storage: a zeroed record stamped with its
// own size, the given message capacity, 1120 message bits and the characters a number may use.
// 1120 bits hold 160 seven-bit codes, the single-message limit LengthRules expects.
MEC_EngineFieldSizes smsSizes(std::uint32_t capacity)
{
    MEC_EngineFieldSizes sizes{};
    sizes.size = sizeof sizes;
    sizes.messageCapacity = capacity;
    sizes.messageBits = 1120;
    sizes.messageMask = 0x07;
    std::strcpy(sizes.numberCharacters, "0123456789+*#");
    return sizes;
}

// An inbox part as the engine hands it back (text already decoded).
MEC_EngineSmsRecord inboxPart(std::uint16_t index, const char* sender, std::uint16_t reference,
                              std::uint8_t total, std::uint8_t part, const char* text)
{
    // Value-initialised, so every field not set below stays zero, such as the recipient and the
    // later fields of receivedTime.
    MEC_EngineSmsRecord r{};
    r.size = sizeof r;
    r.index = index;
    // A total of zero marks a single message; otherwise the record is part partNumber of
    // totalParts, and parts sharing a reference, such as 42 in the first test, are joined.
    r.isLongMessage = total ? 1 : 0;
    r.reference = reference;
    r.totalParts = total;
    r.partNumber = part;
    std::strcpy(r.sender, sender);
    r.coding = MEC_SMS_CODING_GSM7;
    r.stat = 2;
    r.receivedTime[0] = 2026;
    r.receivedTime[1] = 12;
    r.receivedTime[2] = 13;
    r.receivedTime[3] = 9;
    // The text goes in as plain bytes because the record is handed back already decoded; the seam
    // test relies on an escape byte surviving this copy.
    std::strcpy(reinterpret_cast<char*>(r.text), text);
    return r;
}

// The SMS store over a scripted engine, posting to a recording window, with the settings
// store in a scratch folder (long messages advance its reference counter).
class SmsStore : public testing::Test {
protected:
    // Storage 0 gets room for 30 messages and storages 1 and 2 for 100 each, and RefreshFieldSizes
    // runs only once the fake engine holds them. m_sms was already built over m_limits and
    // m_appWindow during member initialisation, so the window pointer is stored last, after the
    // recorder has its bridge payloads. The manual clock lets SendText's waits pass instantly, and
    // the scratch settings store gives the long-message reference counter a place inside the
    // temporary folder.
    SmsStore()
    {
        for (std::uint8_t s = 0; s < 3; ++s)
            m_engine.fieldSizes[s] = smsSizes(s == 0 ? 30 : 100);
        m_limits.RefreshFieldSizes();
        SetProcessSettingsStore(std::make_unique<SettingsStore>(m_dir.path().toStdString()));
        platform::setClock(&m_clock);
        ReadBridgePayloads(m_window);
        m_appWindow = &m_window;
    }

    // Clears the process-wide clock and settings store so neither still points at m_clock or the
    // scratch folder once the fixture is gone.
    ~SmsStore() override
    {
        platform::setClock(nullptr);
        SetProcessSettingsStore(nullptr);
    }

    // The records posted with WM_SMS_ARRIVE_NEW, as the UI thread receives them.
    std::vector<std::string> arrivals()
    {
        // Delivers queued posts first so that messages posted by HandleNewSms from another thread
        // show up in received. received is never cleared here, so each call returns every arrival
        // so far: the first test sees one, then three.
        MessageRecorder::deliverPosted();
        std::vector<std::string> out;
        for (const auto& r : m_window.received) {
            if (r.msg == WM_SMS_ARRIVE_NEW)
                out.push_back(r.payload);
        }
        return out;
    }

    // Walks one storage and expects exactly one listed record: FirstMessage must succeed and
    // NextMessage must report NoRecord. A joined long message counts as one record here. EXPECT
    // rather than ASSERT still returns the record on failure.
    SmsRecord only(std::uint8_t storage)
    {
        SmsRecord r{};
        r.storage = storage;
        EXPECT_EQ(m_sms.FirstMessage(&r), 0);
        SmsRecord next{};
        EXPECT_EQ(m_sms.NextMessage(&next), TBL_sms::NoRecord);
        return r;
    }

    // Holds the settings files; as the first member, it is destroyed last, after the destructor
    // has released the store.
    QTemporaryDir m_dir;
    platform::ManualClock m_clock;
    // Scripted engine: messages[storage][index] are the records it holds, sent collects what sends
    // pass it, and sendResult is its answer to each send.
    FakeEngine m_engine;
    MessageRecorder m_window;
    // Starts null; the constructor body points it at the recorder.
    std::atomic<HWND> m_appWindow = nullptr;
    TBLSet m_limits;
    // Declared after m_limits and m_appWindow, so both exist when it is built with them.
    TBL_sms m_sms{m_limits, m_appWindow};
};

// Parts arrive in the order 3, 1, 2 on a separate thread, as engine notices would. Each arrival is
// posted at once, so the lone third part goes out as its own record with parts=3 used=1. Filing
// joins the parts by part number, so the walk ends with a single record.
TEST_F(SmsStore, PartsArrivingThreeOneTwoAreJoinedInOrderAndPostedAfterFiling)
{
    m_engine.messages[0][5] = inboxPart(5, "+4917012", 42, 3, 3, "three");
    m_engine.messages[0][6] = inboxPart(6, "+4917012", 42, 3, 1, "one ");
    m_engine.messages[0][7] = inboxPart(7, "+4917012", 42, 3, 2, "two ");

    std::thread([this] { m_sms.HandleNewSms(0, 5); }).join();
    std::vector<std::string> posted = arrivals();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_NE(posted[0].find("text=three"), std::string::npos) << posted[0];
    EXPECT_NE(posted[0].find("parts=3 used=1"), std::string::npos) << posted[0];
    // CountMessages(1, 0) already counts the first part before the other two come.
    EXPECT_EQ(m_sms.CountMessages(1, 0), 1);

    std::thread([this] {
        m_sms.HandleNewSms(0, 6);
        m_sms.HandleNewSms(0, 7);
    }).join();
    // One post per part, three in all, since arrivals keeps the earlier one.
    EXPECT_EQ(arrivals().size(), 3u);
    const SmsRecord joined = only(0);
    EXPECT_STREQ(joined.text, "one two three");
    EXPECT_EQ(joined.parts[0].partNumber, 1);
    EXPECT_EQ(joined.parts[1].partNumber, 2);
    EXPECT_EQ(joined.parts[2].partNumber, 3);
    EXPECT_EQ(joined.stat, 2);
    // The stamp puts two spaces between date and time; the unset minutes and seconds show as
    // zeros.
    EXPECT_STREQ(joined.timeStamp, "2026-12-13  09:00:00");
    // Counting goes by part, so the one joined record still counts three.
    EXPECT_EQ(m_sms.CountMessages(0, 0), 3);
}

// The SIM entry holds the sender's number exactly, yet the walk shows "Anna", the storage 2 entry
// whose second number is 017012345678. A sender found in no entry gets an empty name.
TEST_F(SmsStore, TheWalkNamesTheSenderFromThePhonebook)
{
    MemoryPhonebook phonebook;
    phonebook.Put(0, "Anna SIM", {"+4917012345678"});
    phonebook.Put(2, "Anna", {"", "017012345678"});
    TBL_pb contacts(phonebook);
    ASSERT_EQ(contacts.LoadContacts(0), 0);
    m_sms.SetPhonebook(&contacts);
    m_engine.messages[2][1] = inboxPart(1, "+4917012345678", 0, 0, 0, "hello");
    m_engine.messages[2][2] = inboxPart(2, "+4930999999", 0, 0, 0, "who?");
    ASSERT_EQ(m_sms.LoadStorage(2), 0);

    SmsRecord r{};
    r.storage = 2;
    ASSERT_EQ(m_sms.FirstMessage(&r), 0);
    EXPECT_STREQ(r.name, "Anna");
    ASSERT_EQ(m_sms.NextMessage(&r), 0);
    EXPECT_STREQ(r.name, "");
    // Detaches the phonebook before contacts, a local, goes out of scope while m_sms lives on in
    // the fixture.
    m_sms.SetPhonebook(nullptr);
}

TEST_F(SmsStore, AFailedReadPostsNothing)
{
    // Index 99 holds no scripted record, so the read fails. This call runs on the test thread and
    // must post and file nothing.
    m_sms.HandleNewSms(0, 99);
    EXPECT_TRUE(arrivals().empty());
    EXPECT_EQ(m_sms.CountMessages(0, 0), 0);
}

TEST_F(SmsStore, EscapeCutBetweenPartsIsMendedAtTheSeam)
{
    // Part 1 ends in escape code 0x1B and part 2 begins with '<'. Joined, the pair reads as '[',
    // as in the EscapePairs alphabet case, so neither half shows on its own.
    m_engine.messages[2][1] = inboxPart(1, "+4917012", 7, 2, 1, "a\x1B");
    m_engine.messages[2][2] = inboxPart(2, "+4917012", 7, 2, 2, "<b");
    ASSERT_EQ(m_sms.LoadStorage(2), 0);
    EXPECT_STREQ(only(2).text, "a[b");
}

// Only storage 1 is loaded, yet the count for storage 2 shows it was read as well. The record at
// index 9 is zeroed apart from index and stat, so it has neither size nor text.
TEST_F(SmsStore, LoadingModemMemoryReadsPcTooAndTheWalkFiltersByBox)
{
    m_engine.messages[1][1] = inboxPart(1, "+111", 0, 0, 0, "in");
    MEC_EngineSmsRecord draft = inboxPart(3, "", 0, 0, 0, "draft");
    draft.stat = 4;
    std::strcpy(draft.recipient, "+222");
    m_engine.messages[1][3] = draft;
    m_engine.messages[2][1] = inboxPart(1, "+333", 0, 0, 0, "pc");
    MEC_EngineSmsRecord unreadable{};
    unreadable.index = 9;
    unreadable.stat = 1;
    m_engine.messages[1][9] = unreadable;

    ASSERT_EQ(m_sms.LoadStorage(1), 0);
    // Box 1 of storage 1 holds the readable inbox message and the unreadable one.
    EXPECT_EQ(m_sms.CountMessages(1, 1), 2);
    EXPECT_EQ(m_sms.CountMessages(3, 1), 1);
    EXPECT_EQ(m_sms.CountMessages(0, 2), 1);

    SmsRecord walk{};
    walk.storage = 1;
    walk.box = 3;
    // A draft's sender is empty, so the walk gives its recipient as the number.
    ASSERT_EQ(m_sms.FirstMessage(&walk), 0);
    EXPECT_STREQ(walk.number, "+222");
    EXPECT_STREQ(walk.timeStamp, "");  // a draft without a stored time
    EXPECT_EQ(m_sms.NextMessage(&walk), TBL_sms::NoRecord);

    walk = SmsRecord{};
    walk.storage = 1;
    walk.box = 1;
    ASSERT_EQ(m_sms.FirstMessage(&walk), 0);
    // The walk goes by index: index 1 comes first, then the unreadable index 9.
    ASSERT_EQ(m_sms.NextMessage(&walk), 0);
    EXPECT_EQ(walk.index, 9);
    EXPECT_EQ(walk.unreadable, 1);  // listed, never dropped
}

// One recipient line. split is SplitRecipients' expected result. count, the list length, and
// valid, ValidateRecipients' result, are checked only when split is 0.
struct RecipientCase {
    const char* name;
    std::string text;
    int split;
    std::size_t count;
    int valid;
};

class Recipients : public SmsStore, public testing::WithParamInterface<RecipientCase> {};

TEST_P(Recipients, SplitAndValidate)
{
    const RecipientCase& c = GetParam();
    std::vector<std::string> list;
    ASSERT_EQ(TBL_sms::SplitRecipients(c.text, list), c.split);
    if (c.split != 0)
        return;
    EXPECT_EQ(list.size(), c.count);
    EXPECT_EQ(TBL_sms::ValidateRecipients(list), c.valid);
}

// Builds n numbers counting up from 1000, each followed by the separator: numbers(3, ";") is
// "1000;1001;1002;", and the split ignores the trailing separator.
std::string numbers(int n, const char* separator)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += std::to_string(1000 + i) + separator;
    return out;
}

// A doubled separator yields an empty entry, which validation refuses, and 33 digits are over the
// length limit. 200 recipients split and validate, while 201 are refused by the split itself,
// leaving count and valid unchecked.
INSTANTIATE_TEST_SUITE_P(
    SmsStore, Recipients,
    testing::Values(
        RecipientCase{"SemicolonAndFullWidth", "+4911;+4922\xEF\xBC\x9B+4933", 0, 3, 0},
        RecipientCase{"TwoSeparatorsGiveAnEmptyEntry", "+4911;;+4922", 0, 3, TBL_sms::BadRecipient},
        RecipientCase{"TrailingSeparatorAddsNothing", "+4911;+4922;", 0, 2, 0},
        RecipientCase{"LetterIsRefused", "+49ab", 0, 1, TBL_sms::BadRecipient},
        RecipientCase{"ThirtyThreeDigitsAreTooLong", std::string(33, '1'), 0, 1, TBL_sms::BadRecipient},
        RecipientCase{"TwoHundredAreFine", numbers(200, ";"), 0, 200, 0},
        RecipientCase{"TwoHundredAndOneAreTooMany", numbers(201, ";"), TBL_sms::TooManyRecipients, 0, 0}),
    [](const auto& test) { return test.param.name; });

TEST_F(SmsStore, LengthRules)
{
    // 160 plain characters fit one message, and 161 need two parts. Text outside the alphabet is
    // measured in characters, so the two Chinese characters measure 2.
    EXPECT_FALSE(m_sms.MeasureText(std::string(160, 'x')).isLong);
    const auto over = m_sms.MeasureText(std::string(161, 'x'));
    EXPECT_TRUE(over.isLong);
    EXPECT_EQ(over.parts, 2);
    const auto bracket = m_sms.MeasureText(std::string(159, 'x') + "[");
    EXPECT_TRUE(bracket.gsm);
    EXPECT_EQ(bracket.length, 161);  // '[' takes two codes
    const auto chinese = m_sms.MeasureText("你好");
    EXPECT_FALSE(chinese.gsm);
    EXPECT_EQ(chinese.length, 2);
}

// A draft in box 3 with stat 4, like the draft scripted in the load test. strncpy stops one byte
// short, so the zeroed last byte ends the text.
SmsRecord draftOf(const std::string& text, std::uint8_t storage)
{
    SmsRecord r{};
    r.stat = 4;
    r.box = 3;
    r.storage = storage;
    std::strncpy(r.text, text.c_str(), sizeof r.text - 1);
    return r;
}

// Storage 0 has room for 30 messages and holds 29. A 200-character draft needs two parts, so
// StoreMessage refuses with SimFull and writes no part at all, not even the one that would fit.
TEST_F(SmsStore, LongMessageToAFullSimSavesNothing)
{
    for (std::uint32_t i = 1; i <= 29; ++i)
        m_engine.messages[0][i] = inboxPart(std::uint16_t(i), "+1", 0, 0, 0, "x");
    ASSERT_EQ(m_sms.LoadStorage(0), 0);
    const SmsRecord draft = draftOf(std::string(200, 'y'), 0);
    EXPECT_EQ(m_sms.StoreMessage(&draft, "+4911"), TBL_sms::SimFull);
    EXPECT_EQ(m_engine.messages[0].size(), 29u);
    EXPECT_EQ(m_sms.CountMessages(0, 0), 29);
}

TEST_F(SmsStore, LongDraftIsSavedInPartsOfCodesAndRemovedWhole)
{
    // 152 a, then '[' as two codes, then 20 b gives 174 codes, so two parts. The first part holds
    // 153 codes, ending with the escape of '[', and its second code opens part 2.
    const std::string text = std::string(152, 'a') + "[" + std::string(20, 'b');
    const SmsRecord draft = draftOf(text, 1);
    ASSERT_EQ(m_sms.StoreMessage(&draft, "+4911"), 0);
    ASSERT_EQ(m_engine.messages[1].size(), 2u);
    const MEC_EngineSmsRecord& first = m_engine.messages[1][1];
    EXPECT_EQ(first.coding, MEC_SMS_CODING_GSM7);
    EXPECT_EQ(first.length, 153);
    EXPECT_EQ(first.text[152], 0x1B);  // the escape pair is cut: the seam mends it
    EXPECT_STREQ(first.recipient, "+4911");

    // Reading back joins the parts and mends the cut escape, so the text is the original; the
    // draft still counts as two parts in box 3.
    const SmsRecord saved = only(1);
    EXPECT_STREQ(saved.text, text.c_str());
    EXPECT_EQ(m_sms.CountMessages(3, 1), 2);

    // Removing the one joined record deletes both engine records.
    ASSERT_EQ(m_sms.RemoveMessage(&saved), 0);
    EXPECT_TRUE(m_engine.messages[1].empty());
    EXPECT_EQ(m_sms.CountMessages(0, 1), 0);
}

// 300 characters need two parts, so two recipients make four sends, all sharing one reference.
// With two waits in the 4000 ms total, each wait is 2000 ms on the manual clock.
TEST_F(SmsStore, LongTextGoesPartByPartWithWaitsAndStopsAtTheFirstFailure)
{
    m_engine.sendResult = 0;
    int sent = 0;
    const auto before = m_clock.now();
    ASSERT_EQ(m_sms.SendText(std::string(300, 'z'), "+4911;+4922", 0, &sent), 0);
    EXPECT_EQ(sent, 4);
    EXPECT_EQ(m_clock.now() - before, 4000ms);  // one wait between the two parts of each
    ASSERT_EQ(m_engine.sent.size(), 4u);
    EXPECT_EQ(m_engine.sent[0].reference, m_engine.sent[3].reference);
    EXPECT_EQ(m_engine.sent[1].partNumber, 2);
    EXPECT_STREQ(m_engine.sent[2].recipient, "+4922");

    m_engine.sent.clear();
    // With every send failing, the first failure ends the run: one attempt reaches the engine,
    // sent stays 0, and the engine's error is returned.
    m_engine.sendResult = MEC_ERR_MODEM_ERROR;
    EXPECT_EQ(m_sms.SendText(std::string(300, 'z'), "+4911;+4922", 0, &sent), MEC_ERR_MODEM_ERROR);
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(m_engine.sent.size(), 1u);
    // An empty recipient line is refused with NoRecipient.
    EXPECT_EQ(m_sms.SendText("hi", "", 0, &sent), TBL_sms::NoRecipient);
}

TEST_F(SmsStore, MarkReadChangesEngineAndList)
{
    m_engine.messages[2][4] = inboxPart(4, "+1", 0, 0, 0, "x");
    ASSERT_EQ(m_sms.LoadStorage(2), 0);
    const SmsRecord r = only(2);
    // MarkRead changes both the engine record's stat and the listed copy.
    ASSERT_EQ(m_sms.MarkRead(&r, 1), 0);
    EXPECT_EQ(m_engine.messages[2][4].stat, 1);
    EXPECT_EQ(only(2).stat, 1);
    // A copy claiming to be a long message while listing no parts is refused.
    SmsRecord noParts = r;
    noParts.longMessage = 1;
    EXPECT_EQ(m_sms.MarkRead(&noParts, 1), TBL_sms::LongWithoutParts);
}

struct AlphabetCase {
    const char* name;
    std::vector<std::uint8_t> codes;
    std::u16string text;
};

class Alphabet : public testing::TestWithParam<AlphabetCase> {};

// Decodes into a 16-character buffer and compares only the n characters returned. A trailing
// escape with no second code stays a bare 0x1B, and an escape followed by the high code 0x90 reads
// as a blank.
TEST_P(Alphabet, DecodesAsThisProgramReadsIt)
{
    const AlphabetCase& c = GetParam();
    char16_t out[16];
    const int n = GsmToUnicode(c.codes.data(), int(c.codes.size()), out, 16);
    EXPECT_EQ(std::u16string(out, std::size_t(n)), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    SmsStore, Alphabet,
    testing::Values(AlphabetCase{"SmallPsiAndTheta", {0x17, 0x19}, u"\u03C8\u03B8"},
                    AlphabetCase{"BracketsInThePlaceOfUmlauts", {0x5B, 0x5D}, u"[]"},
                    AlphabetCase{"EscapePairs", {0x1B, 0x3C, 0x1B, 0x65, 0x1B, 0x0A}, u"[\u20AC\f"},
                    AlphabetCase{"HighSecondCodeIsABlank", {0x1B, 0x90}, u" "},
                    AlphabetCase{"TrailingEscapeStays", {0x41, 0x1B}, u"A\x1B"}),
    [](const auto& test) { return test.param.name; });

// Characters without a code of their own map to a near letter: À to A, Ê to E, ÿ to y and ç to
// 0x09. € takes an escape pair and ¤ a single code, while a tab is refused. UnicodeToGsm returns
// -1 for "ab" with room for three codes, and GsmToUnicode returns -1 for two codes with room for
// one character.
TEST(GsmAlphabetTest, EncodesNearLettersAndRefusesShortBuffers)
{
    EXPECT_EQ(GsmCodesOf("ÀÊçÿ€¤"), (std::vector<std::uint8_t>{'A', 'E', 0x09, 'y', 0x1B, 0x65, 0x24}));
    EXPECT_TRUE(IsGsmText("Grüße [ok] ψΩ €"));
    EXPECT_FALSE(IsGsmText("Ärger"));  // no code of its own
    EXPECT_FALSE(IsGsmText("tab\there"));
    std::uint8_t out[3];
    EXPECT_EQ(UnicodeToGsm(u"ab", 2, out, 3), -1);
    char16_t text[1];
    const std::uint8_t codes[] = {0x41, 0x42};
    EXPECT_EQ(GsmToUnicode(codes, 2, text, 1), -1);
}

} // namespace
