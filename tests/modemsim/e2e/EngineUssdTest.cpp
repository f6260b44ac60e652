/*
 * Sends USSD strings through the engine and checks the network's answers. ask notes how many
 * replies engineEvents() holds, sends the text with its length, waits for one more reply and
 * returns the newest. The "ready" scenario's network answers each code with a fixed text. After
 * "*100#" it keeps a menu session open until it ends the session itself or MEC_SendUssdCancel is
 * called. PackingModemUssdTest repeats requests on a modem that takes only packed strings.
 */
#include "EngineFixture.h"

#include <cstring>

namespace modemsim {
namespace {

class EngineUssdTest : public EngineFixture {
protected:
    void SetUp() override
    {
        start("ready");
        ASSERT_EQ(MEC_NetcardStart(), 0);
    }

    // Sends text and waits for the network's answer.
    MEC_UssdReply ask(const char* text)
    {
        // Counted before sending, so the wait looks only for a reply to this request.
        const std::size_t before = replies();
        EXPECT_EQ(MEC_SendUssdRequest(text, int32_t(std::strlen(text))), 0) << text;
        EXPECT_TRUE(engineEvents().waitUntil([&] { return engineEvents().ussdReplies.size() > before; }));
        std::lock_guard lock(engineEvents().mutex);
        // Empty on timeout, so the field checks fail instead of calling back() on an empty vector.
        return engineEvents().ussdReplies.empty() ? MEC_UssdReply{} : engineEvents().ussdReplies.back();
    }

    // Reads the count under the same lock the engine events are written under.
    std::size_t replies()
    {
        std::lock_guard lock(engineEvents().mutex);
        return engineEvents().ussdReplies.size();
    }
};

TEST_F(EngineUssdTest, BalanceComesInTheDefaultAlphabet)
{
    const MEC_UssdReply reply = ask("*111#");
    EXPECT_EQ(reply.resultCode, 0);
    EXPECT_EQ(reply.dataCodingScheme, 15);
    EXPECT_STREQ(reply.text, "Your balance is 12.34 EUR, valid until 31.01.2027.");
}

TEST_F(EngineUssdTest, MenuTakesRepliesUntilTheNetworkEndsIt)
{
    // Code 1 keeps the session open; the choices "2" and then "1" lead to a final answer with code
    // 0.
    MEC_UssdReply reply = ask("*100#");
    EXPECT_EQ(reply.resultCode, 1);
    EXPECT_EQ(reply.dataCodingScheme, 72);
    EXPECT_EQ(std::strncmp(reply.text, "0053006500720076", 16), 0) << reply.text;  // "Serv" in UCS2
    reply = ask("2");
    EXPECT_EQ(reply.resultCode, 1);
    reply = ask("1");
    EXPECT_EQ(reply.resultCode, 0);
    EXPECT_STREQ(reply.text, "Your 1 GB bundle is booked.");

    // A fresh session, in which the choice "3" gets code 2.
    ask("*100#");
    EXPECT_EQ(ask("3").resultCode, 2);
}

TEST_F(EngineUssdTest, CancelEndsTheMenuSession)
{
    ASSERT_EQ(ask("*100#").resultCode, 1);
    ASSERT_EQ(MEC_SendUssdCancel(), 0);
    // "1" is a new request now, not a menu choice.
    EXPECT_EQ(ask("1").resultCode, 4);
}

TEST_F(EngineUssdTest, FailuresOfTheNetworkAreAnswersToo)
{
    // Both numbers come back as replies with their own result codes, not as failed sends.
    EXPECT_EQ(ask("*199#").resultCode, 5);
    EXPECT_EQ(ask("*555#").resultCode, 4);
}

TEST_F(EngineUssdTest, UnsafeOrOversizedRequestsAreRefusedBeforeSending)
{
    // A quote, an empty text, a null pointer and 161 characters are each refused with
    // MEC_ERR_BAD_ARGUMENT.
    EXPECT_EQ(MEC_SendUssdRequest("*1\"1#", 5), MEC_ERR_BAD_ARGUMENT);
    EXPECT_EQ(MEC_SendUssdRequest("", 0), MEC_ERR_BAD_ARGUMENT);
    EXPECT_EQ(MEC_SendUssdRequest(nullptr, 3), MEC_ERR_BAD_ARGUMENT);
    const std::string longText(161, '1');
    EXPECT_EQ(MEC_SendUssdRequest(longText.c_str(), 161), MEC_ERR_BAD_ARGUMENT);
}

// A modem that takes USSD strings only packed: the first request, refused as text, goes again
// packed; the answers, packed too, read as text, line breaks and all.
class PackingModemUssdTest : public EngineUssdTest {
protected:
    // Replaces the base SetUp entirely, so only the packing scenario is started.
    void SetUp() override
    {
        start("packed-ussd");
        ASSERT_EQ(MEC_NetcardStart(), 0);
    }
};

TEST_F(PackingModemUssdTest, RequestsGoPackedAndAnswersAreUnpacked)
{
    MEC_UssdReply reply = ask("*111#");
    EXPECT_EQ(reply.dataCodingScheme, 15);
    EXPECT_STREQ(reply.text, "Your balance is 12.34 EUR, valid until 31.01.2027.");
    reply = ask("*100#");
    EXPECT_EQ(reply.resultCode, 1);
    // The line breaks in the unpacked answer come through as '\n'.
    EXPECT_STREQ(reply.text, "Service menu\n1 Balance\n2 Data bundles\n3 End");
    EXPECT_STREQ(ask("1").text, "Your balance is 12.34 EUR.");
}

} // namespace
} // namespace modemsim
