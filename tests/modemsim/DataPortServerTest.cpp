/*
 * Feeds byte chunks to a DataPortServer and keeps only the answer to the last chunk, then checks
 * that answer and whether the port is in data mode. Packet service is a fixed flag per case.
 * Contexts live in a Contexts helper that the server reaches through a callback.
 */
#include "modemsim/at/DataPortServer.h"

#include <gtest/gtest.h>

namespace modemsim {
namespace {

// Bytes sent in order to the data port and what the port answers to the last of them.
struct DataCase {
    const char* name;
    // Returned by the availability callback on every call. With false, even a valid dial gives NO
    // CARRIER.
    bool packetService;
    std::vector<std::string> sent;
    const char* answer;
    // Expected state after the last chunk. CONNECT enters data mode, while "+++" followed by ATH
    // leaves it.
    bool dataMode;
};

// Echo is on at first, so "AT\r" comes back before the answer. Once in data mode, later bytes,
// including an "AT\r" in the same write as the dial, get no answer at all.
const DataCase kData[] = {
    {"At", true, {"AT\r"}, "AT\r\r\nOK\r\n", false},
    {"EchoOff", true, {"ATE0\r", "AT\r"}, "\r\nOK\r\n", false},
    {"Dial", true, {"ATE0\r", "ATD*99#\r"}, "\r\nCONNECT 7200000\r\n", true},
    {"DialContext", true, {"ATE0\r", "ATD*99***1#\r"}, "\r\nCONNECT 7200000\r\n", true},
    {"DialWithoutService", false, {"ATE0\r", "ATD*99#\r"}, "\r\nNO CARRIER\r\n", false},
    {"DialVoiceRefused", true, {"ATE0\r", "ATD123;\r"}, "\r\nNO CARRIER\r\n", false},
    {"DataIsSwallowed", true, {"ATE0\r", "ATD*99#\r", "~\x7d\x23\xc0\x21" "AT\r"}, "", true},
    {"EscapeAndHangUp", true, {"ATE0\r", "ATD*99#\r", "abc+++", "ATH\r"}, "\r\nOK\r\n", false},
    {"DialAndDataInOneWrite", true, {"ATE0\r", "ATD*99#\rAT\r"}, "\r\nCONNECT 7200000\r\n", true},
    {"Unknown", true, {"ATE0\r", "AT+CSQ\r"}, "\r\nERROR\r\n", false},
    {"DialUndefinedContext", true, {"ATE0\r", "ATD*99***2#\r"}, "\r\nNO CARRIER\r\n", false},
    {"DefineContextThenDial", true, {"ATE0\r", "AT+CGDCONT=2,\"IP\",\"internet\"\r", "ATD*99***2#\r"},
     "\r\nCONNECT 7200000\r\n", true},
    {"ContextOutOfRange", true, {"ATE0\r", "AT+CGDCONT=9,\"IP\",\"internet\"\r"}, "\r\nERROR\r\n", false},
    {"DeletedContext", true, {"ATE0\r", "AT+CGDCONT=1\r", "ATD*99#\r"}, "\r\nNO CARRIER\r\n", false},
};

// A card's contexts as a fresh card has them, reached the way the card's data port reaches them.
struct Contexts {
    // A single context with id 1 is predefined. "ATD*99#" and "ATD*99***1#" therefore connect,
    // while id 2 needs AT+CGDCONT=2 first. "AT+CGDCONT=1" with no further fields removes context
    // 1, so a later dial gets NO CARRIER.
    PdpContexts contexts{{1, {"IP", "", ""}}};
    DataPortServer::ContextAccess access()
    {
        // Each call hands the callback this object's map by reference. Because `this` is captured,
        // the Contexts object must outlive the server, which is why the tests declare it first.
        return [this](const std::function<void(PdpContexts&)>& use) { use(contexts); };
    }
};

class DataPortServerTest : public testing::TestWithParam<DataCase> {};

TEST_P(DataPortServerTest, Answers)
{
    const DataCase& c = GetParam();
    Contexts card;
    DataPortServer server([&] { return c.packetService; }, card.access());
    std::string last;
    // Overwritten on each chunk, so only the last chunk's answer is compared.
    for (const std::string& bytes : c.sent)
        last = server.receive(bytes);
    EXPECT_EQ(last, c.answer);
    EXPECT_EQ(server.inDataMode(), c.dataMode);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataPortServerTest, testing::ValuesIn(kData),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(DataPortServerCarrier, NetworkDropEndsTheConnectionOnce)
{
    Contexts card;
    DataPortServer server([] { return true; }, card.access());
    server.receive("ATD*99#\r");
    EXPECT_EQ(server.dropCarrier(), "\r\nNO CARRIER\r\n");
    // A second drop while no connection is up returns nothing, so the NO CARRIER report appears
    // once.
    EXPECT_EQ(server.dropCarrier(), "");
    EXPECT_FALSE(server.inDataMode());
}

} // namespace
} // namespace modemsim
