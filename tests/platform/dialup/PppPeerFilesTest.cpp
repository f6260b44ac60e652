/*
 * Checks BuildPeerFiles, which turns a DialRequest into a pppd options text and a chat script.
 * Typical requests are compared byte for byte with golden files. A hostile field value must either
 * be refused with the matching DialFieldError, or appear as exactly one pppd word, leaving every
 * other word and the chat script as for the typical request. The test-support PppWords and
 * ChatWords split the texts into words. PacketContextOfDial and IsIpv4Address are checked over
 * tables.
 */
#include "platform/dialup/PppPeerFiles.h"

#include "tests/support/PppWords.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

using namespace platform::dialup;
using test_support::ChatWords;
using test_support::PppWords;

namespace {

// A valid request that the other tests change one field at a time; its output is what the typical
// golden files hold.
DialRequest typical()
{
    DialRequest r;
    r.dataPort = "/dev/ttyUSB0";
    r.dialNumber = "*99#";
    r.apn = "internet.example-op.com";
    r.pdpType = "IP";
    r.userName = "web";
    r.password = "s3cret";
    r.chatProgram = "/usr/sbin/chat";
    r.chatScriptPath = "/home/ann/.local/share/ModemDesk/ppp/chat";
    return r;
}

std::string golden(const std::string& name)
{
    // Reads in binary, so line endings are compared exactly against what BuildPeerFiles produced.
    std::ifstream in(std::string(MODEMDESK_TEST_GOLDEN_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The value of a pppd option: the word after it.
std::vector<std::string> valuesOf(const std::vector<std::string>& words, const std::string& option)
{
    std::vector<std::string> values;
    // Stopping at i + 1 < size skips an option that ends the list with no value. Every occurrence
    // is collected, so a repeated option shows up as two values.
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i] == option)
            values.push_back(words[i + 1]);
    return values;
}

TEST(PppPeerFiles, TypicalProfileGivesTheGoldenFiles)
{
    DialFieldError error;
    const auto files = BuildPeerFiles(typical(), &error);
    ASSERT_TRUE(files);
    EXPECT_EQ(files->options, golden("typical.options"));
    EXPECT_EQ(files->chatScript, golden("typical.chat"));
}

TEST(PppPeerFiles, NetworkChosenApnChapFixedAddressAndDns)
{
    // Changes several fields at once: empty APN, CHAP, no peer DNS, two fixed DNS servers, a fixed
    // local address and no credentials.
    DialRequest r = typical();
    r.apn.clear();
    r.chap = true;
    r.peerDns = false;
    r.fixedDns = {"10.0.0.53", "10.0.0.54"};
    r.localAddress = "10.1.2.3";
    r.userName.clear();
    r.password.clear();
    DialFieldError error;
    const auto files = BuildPeerFiles(r, &error);
    ASSERT_TRUE(files);
    EXPECT_EQ(files->options, golden("chap-fixed-address.options"));
    EXPECT_EQ(files->chatScript, golden("chap-fixed-address.chat"));
}

// A hostile text in one field: either the field is refused, or it reaches pppd as one word
// that is exactly the text, and the rest of the files means what it meant before.
struct HostileCase {
    const char* name;
    // Applies the hostile value to a copy of the typical request.
    std::function<void(DialRequest&)> set;
    DialFieldError refused;  // None: the text is accepted and quoted
};

void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.name;
}

// A quote, backslash, dollar sign or # in a user name or password is accepted, but must reach pppd
// quoted as one word. A user name that also holds a newline is refused, and so is a password with
// a CR. The blanks, quotes, escapes and extra text in the other fields are refused, and so are
// three DNS servers.
const HostileCase kHostile[] = {
    {"UserWithQuoteAndNewlineOption", [](DialRequest& r) { r.userName = "a\" \nplugin evil.so #"; },
     DialFieldError::UserName},
    {"UserWithQuotesBackslashDollar", [](DialRequest& r) { r.userName = "a\"b\\c$HOME 'd' # e"; },
     DialFieldError::None},
    {"PasswordLikeAnOption", [](DialRequest& r) { r.password = "x\" connect \"/bin/sh -c evil"; },
     DialFieldError::None},
    {"PasswordWithCarriageReturn", [](DialRequest& r) { r.password = "pw\rdebug"; }, DialFieldError::Password},
    {"ApnWithQuote", [](DialRequest& r) { r.apn = "net\"\r\nATH"; }, DialFieldError::Apn},
    {"ApnWithBlank", [](DialRequest& r) { r.apn = "my apn"; }, DialFieldError::Apn},
    {"ApnWithChatEscape", [](DialRequest& r) { r.apn = "net\\c"; }, DialFieldError::Apn},
    {"NumberWithSemicolonCommand", [](DialRequest& r) { r.dialNumber = "*99#;+CFUN=0"; },
     DialFieldError::DialNumber},
    {"NumberWithQuote", [](DialRequest& r) { r.dialNumber = "*99#' ABORT ''"; }, DialFieldError::DialNumber},
    {"NumberEmpty", [](DialRequest& r) { r.dialNumber.clear(); }, DialFieldError::DialNumber},
    {"PdpTypeOther", [](DialRequest& r) { r.pdpType = "IP\",\"x"; }, DialFieldError::PdpType},
    {"PortWithBlank", [](DialRequest& r) { r.dataPort = "/dev/tty USB0"; }, DialFieldError::DataPort},
    {"PortRelative", [](DialRequest& r) { r.dataPort = "ttyUSB0"; }, DialFieldError::DataPort},
    {"LocalAddressNotAnAddress", [](DialRequest& r) { r.localAddress = "10.0.0.1 debug"; },
     DialFieldError::LocalAddress},
    {"DnsNotAnAddress", [](DialRequest& r) { r.fixedDns = {"10.0.0.53\" debug"}; }, DialFieldError::Dns},
    {"ThreeDnsServers", [](DialRequest& r) { r.fixedDns = {"1.1.1.1", "2.2.2.2", "3.3.3.3"}; },
     DialFieldError::Dns},
    {"ScriptPathWithQuote", [](DialRequest& r) { r.chatScriptPath = "/tmp/a'; rm -rf ~; '"; },
     DialFieldError::ChatPath},
};

class PppPeerFilesHostile : public testing::TestWithParam<HostileCase> {};

TEST_P(PppPeerFilesHostile, NeverChangesTheFilesMeaning)
{
    DialRequest r = typical();
    GetParam().set(r);
    DialFieldError error;
    const auto files = BuildPeerFiles(r, &error);
    EXPECT_EQ(error, GetParam().refused);
    // A refused field must yield no files at all, so there is nothing more to compare.
    if (GetParam().refused != DialFieldError::None) {
        EXPECT_FALSE(files);
        return;
    }
    ASSERT_TRUE(files);
    const auto words = PppWords(files->options);
    // Exactly one user value and one password value, each equal to the raw text, shows the quoting
    // kept the text whole and added no words.
    EXPECT_EQ(valuesOf(words, "user"), std::vector<std::string>{r.userName});
    EXPECT_EQ(valuesOf(words, "password"), std::vector<std::string>{r.password});
    // error is reused; the typical request is valid, so typicalFiles holds a value here.
    const auto typicalFiles = BuildPeerFiles(typical(), &error);
    auto typicalWords = PppWords(typicalFiles->options);
    // Drops the first user and password pair from a copy of the word list, so the other words can
    // be compared between the two requests.
    auto strip = [](std::vector<std::string> w) {
        for (const char* option : {"user", "password"}) {
            auto it = std::find(w.begin(), w.end(), option);
            if (it != w.end() && it + 1 != w.end())
                w.erase(it, it + 2);
        }
        return w;
    };
    // Apart from the credentials, the options must match the typical ones word for word, and the
    // chat script must be identical.
    EXPECT_EQ(strip(words), strip(typicalWords));
    EXPECT_EQ(files->chatScript, typicalFiles->chatScript);
}

INSTANTIATE_TEST_SUITE_P(Cases, PppPeerFilesHostile, testing::ValuesIn(kHostile),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PppPeerFiles, ChatSendsOnlyPlainCommands)
{
    DialFieldError error;
    const auto files = BuildPeerFiles(typical(), &error);
    ASSERT_TRUE(files);
    // No chat word may hold a backslash or caret, which chat would read as an escape or control
    // character. The context-definition and dial commands must each appear as one whole word.
    const auto words = ChatWords(files->chatScript);
    for (const std::string& w : words) {
        EXPECT_EQ(w.find('\\'), std::string::npos) << w;
        EXPECT_EQ(w.find('^'), std::string::npos) << w;
    }
    EXPECT_NE(std::find(words.begin(), words.end(), "AT+CGDCONT=1,\"IP\",\"internet.example-op.com\""), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), "ATD*99#"), words.end());
}

TEST(PppPeerFiles, ConnectCommandRunsChatOnTheScriptAsOneShellWord)
{
    DialRequest r = typical();
    r.chatScriptPath = "/home/ann/My.Data/ppp/chat";
    DialFieldError error;
    // The connect value must be one word: the chat program, -v -f, and the script path in single
    // quotes, so a path with a dot stays one shell word. The data port must be the first option
    // word.
    const auto words = PppWords(BuildPeerFiles(r, &error)->options);
    EXPECT_EQ(valuesOf(words, "connect"),
              std::vector<std::string>{"/usr/sbin/chat -v -f '/home/ann/My.Data/ppp/chat'"});
    EXPECT_EQ(words.front(), "/dev/ttyUSB0");
}

TEST(PppPeerFiles, ChatDefinesTheContextTheNumberDials)
{
    const struct {
        const char* number;
        int context;
    } cases[] = {
        {"*99#", 1}, {"*99***1#", 1}, {"*99***3#", 3}, {"*99**PPP*2#", 2},
        {"*99***#", 1}, {"#777", 1}, {"*99***123#", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PacketContextOfDial(c.number), c.context) << c.number;
    }
    DialRequest r = typical();
    // Dialing *99***3# must make the chat script define context 3 for the APN.
    r.dialNumber = "*99***3#";
    DialFieldError error;
    const auto words = ChatWords(BuildPeerFiles(r, &error)->chatScript);
    EXPECT_NE(std::find(words.begin(), words.end(), "AT+CGDCONT=3,\"IP\",\"internet.example-op.com\""), words.end());
}

TEST(PppPeerFiles, Ipv4Addresses)
{
    for (const char* good : {"0.0.0.0", "10.64.1.2", "255.255.255.255"})
        EXPECT_TRUE(IsIpv4Address(good)) << good;
    // Fails on a missing or extra part, a part above 255, an empty part, letters, or a trailing
    // blank.
    for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1..2.3", "a.b.c.d", "1.2.3.4 "})
        EXPECT_FALSE(IsIpv4Address(bad)) << bad;
}

} // namespace
