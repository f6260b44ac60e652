/*
 * Tests the USSD side of the engine: DecodeUssdText turning a reply's text into a QString by data
 * coding scheme, and TBL_Ussd's session as requests, network answers, cancels and resets move it
 * between states. SendUssd only queues a request for a card worker that runs when SettleCardCalls
 * is called, and its result comes back through a callback. Because of this, a test can hand the
 * session an answer before the modem's result to the request arrives. The session posts state and
 * finish notices to a recording window, which the fixture's Notices drains.
 */
#include "FakeEngine.h"
#include "BridgePayload.h"

#include "engine/ussd/TBL_Ussd.h"
#include "engine/ussd/UssdText.h"

#include "SettleCardCalls.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct DecodeCase {
    const char* name;
    const char* text;
    int dcs;
    QString expected;
};

void PrintTo(const DecodeCase& c, std::ostream* out)
{
    *out << c.name;
}

class UssdDecoding : public testing::TestWithParam<DecodeCase> {};

// The text is copied into a zeroed UssdReply field, and the decoder gets the whole field size
// rather than the string's length.
TEST_P(UssdDecoding, ByDataCodingScheme)
{
    const DecodeCase& c = GetParam();
    UssdReply record{};
    std::strncpy(record.text, c.text, sizeof record.text - 1);
    EXPECT_EQ(DecodeUssdText(record.text, sizeof record.text, c.dcs), c.expected);
}

// Scheme 0x48 reads the text as UCS-2 hex: an odd last digit is dropped, and a bad digit or a lone
// surrogate gives U+FFFD. 0x10 drops the three-character language prefix, and 0x11 drops its four
// hex digits. 0xF4 and 0xE0 give empty text.
INSTANTIATE_TEST_SUITE_P(
    Schemes, UssdDecoding,
    testing::Values(
        DecodeCase{"DefaultAlphabetAsReceived", "Balance 5.00", 0x0F, QStringLiteral("Balance 5.00")},
        DecodeCase{"Ucs2Hi", "00480069", 0x48, QStringLiteral("Hi")},
        DecodeCase{"Ucs2LowerCaseHex", "004800e9", 0x48, QString::fromUtf8("Hé")},
        DecodeCase{"Ucs2SurrogatePair", "D83DDE00", 0x48, QString::fromUtf8("😀")},
        DecodeCase{"Ucs2Cyrillic", "04110430043B", 0x48, QString::fromUtf8("Бал")},
        DecodeCase{"Ucs2OddDigitsReadAsFarAsTheyGo", "004800690", 0x48, QStringLiteral("Hi")},
        DecodeCase{"Ucs2BadDigitReadsAsReplacement", "00480Z69", 0x48, QStringLiteral("H") + QChar(0xFFFD)},
        DecodeCase{"Ucs2LoneSurrogate", "D83D0041", 0x48, QString(QChar(0xFFFD)) + "A"},
        DecodeCase{"LanguageIndicationDropped", "EN Hello", 0x10, QStringLiteral("Hello")},
        DecodeCase{"Ucs2AfterLanguage", "656E00480069", 0x11, QStringLiteral("Hi")},
        DecodeCase{"EightBitGroupAsReceived", "Data", 0x44, QStringLiteral("Data")},
        DecodeCase{"DataCodingGroupDefaultAlphabet", "Class 0 text", 0xF0, QStringLiteral("Class 0 text")},
        DecodeCase{"DataCodingGroupEightBitLeftOut", "ABCD", 0xF4, QString()},
        DecodeCase{"WapGroupLeftOut", "ABCD", 0xE0, QString()},
        DecodeCase{"UnknownSchemeAsReceived", "Plain", 0xB7, QStringLiteral("Plain")}),
    [](const testing::TestParamInfo<DecodeCase>& test) { return test.param.name; });

// The session object with a fake engine and a window that records its notices.
class UssdSession : public testing::Test {
protected:
    UssdSession() { m_appWindow = &m_window; }

    // Delivers posted messages, then returns their ids and clears them, so each call sees only the
    // notices since the last call.
    std::vector<UINT> Notices()
    {
        MessageRecorder::deliverPosted();
        std::vector<UINT> msgs;
        for (const auto& r : m_window.received)
            msgs.push_back(r.msg);
        m_window.received.clear();
        return msgs;
    }

    // Sends text and lets the card worker take it; the result, or kNoResult when the request was
    // dropped.
    static constexpr int kNoResult = -1;
    // SendUssd only queues the request and SettleCardCalls runs it; a request dropped before its
    // callback runs leaves kNoResult.
    int Send(const std::string& text)
    {
        int result = kNoResult;
        m_ussd.SendUssd(QByteArray::fromStdString(text), [&result](int r) { result = r; });
        SettleCardCalls();
        return result;
    }

    // Builds a network answer; the default scheme 0x0F gives text taken as received.
    static UssdReply Reply(int code, const char* text = "", int dcs = 0x0F)
    {
        UssdReply record{};
        record.resultCode = code;
        std::strncpy(record.text, text, sizeof record.text - 1);
        record.dataCodingScheme = dcs;
        return record;
    }

    FakeEngine m_engine;
    MessageRecorder m_window;
    std::atomic<HWND> m_appWindow = nullptr;
    TBL_Ussd m_ussd{m_appWindow};
};

// Empty and over-long requests are refused with kBadLength, with no engine call and no notice.
TEST_F(UssdSession, RequestOutsideTheLengthLimitsSendsNothing)
{
    const std::string tooLong(TBL_Ussd::kMaxRequestLength + 1, '1');
    EXPECT_EQ(Send(""), TBL_Ussd::kBadLength);
    EXPECT_EQ(Send(tooLong), TBL_Ussd::kBadLength);
    EXPECT_TRUE(m_engine.calls.empty());
    EXPECT_TRUE(Notices().empty());
}

TEST_F(UssdSession, SentRequestWaitsAndRefusedOneDoesNot)
{
    // Ends any session first, then drains the notices that the reset posted.
    m_ussd.ResetUssd(true);
    Notices();
    // A refused request ends the session without a notice, and only the accepted one posts
    // WM_USSD_STATE and waits. Both requests reach the engine.
    m_engine.ussdRequestResult = 7404;
    EXPECT_EQ(Send("*111#"), TBL_Ussd::kRefused);
    EXPECT_EQ(m_ussd.GetUssdState(), UssdState::Ended);
    m_engine.ussdRequestResult = 0;
    EXPECT_EQ(Send("*111#"), TBL_Ussd::kSent);
    EXPECT_EQ(m_ussd.GetUssdState(), UssdState::Waiting);
    EXPECT_EQ(Notices(), std::vector<UINT>{WM_USSD_STATE});
    EXPECT_EQ(m_engine.calls, (std::vector<std::string>{"SendUssdRequest *111#", "SendUssdRequest *111#"}));
}

TEST_F(UssdSession, FurtherActionKeepsABlockedSessionUntilItsEnd)
{
    m_ussd.SetSessionBlocks(true);
    Send("*100#");
    Notices();
    // Result code 1 with UCS-2 text "0031" is a further-action answer; the blocked session stays
    // open in the Answered state.
    const UssdAnswer menu = m_ussd.TakeAnswer(Reply(1, "0031", 0x48));
    EXPECT_EQ(menu.outcome, UssdOutcome::FurtherAction);
    EXPECT_EQ(menu.text, QStringLiteral("1"));
    EXPECT_EQ(m_ussd.GetUssdState(), UssdState::Answered);
    EXPECT_EQ(Notices(), std::vector<UINT>{WM_USSD_STATE});

    Send("1");
    Notices();
    // Code 0 ends the session with a state notice, then a finished one, and the block is lifted.
    EXPECT_EQ(m_ussd.TakeAnswer(Reply(0, "Booked")).outcome, UssdOutcome::Done);
    EXPECT_EQ(Notices(), (std::vector<UINT>{WM_USSD_STATE, WM_USSD_FINISHED}));
    EXPECT_FALSE(m_ussd.SessionBlocks());
}

TEST_F(UssdSession, CancelEndsTheSessionEvenWhenRefused)
{
    m_ussd.SetSessionBlocks(true);
    Send("*100#");
    Notices();
    // The engine refuses the cancel, yet the session ends at once, with the finished notice before
    // the state one. The cancel itself reaches the engine only when the worker runs.
    m_engine.ussdCancelResult = 7404;
    m_ussd.CancelUssd();
    EXPECT_EQ(m_ussd.GetUssdState(), UssdState::Ended);
    EXPECT_EQ(Notices(), (std::vector<UINT>{WM_USSD_FINISHED, WM_USSD_STATE}));
    SettleCardCalls();
    EXPECT_EQ(m_engine.calls.back(), "SendUssdCancel");
}

// The network's answer can reach the session before the modem's OK to the request does.
TEST_F(UssdSession, AnswerBeforeTheModemsOkLeavesTheSessionAnswered)
{
    // The answer is taken while the request is still queued. When the kSent result arrives later,
    // it must not set the answered session back to Waiting.
    int result = kNoResult;
    m_ussd.SendUssd(QByteArrayLiteral("*111#"), [&result](int r) { result = r; });
    EXPECT_EQ(m_ussd.TakeAnswer(Reply(0, "Balance 5.00")).text, QStringLiteral("Balance 5.00"));
    SettleCardCalls();
    EXPECT_EQ(result, TBL_Ussd::kSent);
    EXPECT_EQ(m_ussd.GetUssdState(), UssdState::Answered);
}

// A request the user gave up on, or one caught by a card that went away, does not bring the
// session back to waiting when the modem's answer to it comes.
TEST_F(UssdSession, RequestStillUnderWayIsDroppedByCancelAndReset)
{
    // Each ending drops the queued request: IsSending turns false, the callback never runs, and
    // settling leaves the state the ending set.
    const std::pair<const char*, std::function<void(TBL_Ussd&)>> endings[] = {
        {"cancel", [](TBL_Ussd& ussd) { ussd.CancelUssd(); }},
        {"card gone", [](TBL_Ussd& ussd) { ussd.ResetUssd(false); }},
    };
    for (const auto& [name, end] : endings) {
        bool done = false;
        m_ussd.SendUssd(QByteArrayLiteral("*100#"), [&done](int) { done = true; });
        EXPECT_TRUE(m_ussd.IsSending()) << name;
        end(m_ussd);
        EXPECT_FALSE(m_ussd.IsSending()) << name;
        const UssdState ended = m_ussd.GetUssdState();
        SettleCardCalls();
        EXPECT_FALSE(done) << name;
        EXPECT_EQ(m_ussd.GetUssdState(), ended) << name;
    }
}

TEST_F(UssdSession, OutcomesByResultCode)
{
    // Result codes 0 to 5 each have their own outcome, and any other code, such as 6 or -1, is
    // Unknown.
    const std::pair<int, UssdOutcome> codes[] = {
        {0, UssdOutcome::Done},           {1, UssdOutcome::FurtherAction},
        {2, UssdOutcome::EndedByNetwork}, {3, UssdOutcome::OtherClient},
        {4, UssdOutcome::NotSupported},   {5, UssdOutcome::NetworkTimeout},
        {6, UssdOutcome::Unknown},        {-1, UssdOutcome::Unknown},
    };
    for (const auto& [code, outcome] : codes)
        EXPECT_EQ(m_ussd.TakeAnswer(Reply(code)).outcome, outcome) << code;
}

TEST_F(UssdSession, DeviceNotReadyResetsTheSession)
{
    // ResetUssd(false) puts the session in Reset and lifts the block, while ResetUssd(true) leaves
    // it Ended.
    m_ussd.SetSessionBlocks(true);
    m_ussd.ResetUssd(false);
    EXPECT_EQ(m_ussd.GetUssdState(), UssdState::Reset);
    EXPECT_FALSE(m_ussd.SessionBlocks());
    m_ussd.ResetUssd(true);
    EXPECT_EQ(m_ussd.GetUssdState(), UssdState::Ended);
}

} // namespace
