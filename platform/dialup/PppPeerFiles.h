#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::dialup {

// What one dial needs from a connection profile and the machine.
struct DialRequest {
    std::string dataPort;       // the modem's data port, e.g. /dev/ttyUSB0
    std::string dialNumber;     // e.g. *99#
    std::string apn;            // empty: the network chooses
    std::string pdpType;        // "IP" or "PPP"
    std::string userName;
    std::string password;
    bool chap = false;          // else PAP
    bool peerDns = true;        // take the DNS servers the network offers
    std::vector<std::string> fixedDns;  // the profile's own DNS servers (at most two), else empty
    std::string localAddress;   // a fixed PDP address, or empty
    std::string chatProgram;    // e.g. /usr/sbin/chat
    std::string chatScriptPath; // where the chat script is written
};

// The first field that cannot go into the files safely.
enum class DialFieldError {
    None,
    DataPort,
    DialNumber,
    Apn,
    PdpType,
    UserName,
    Password,
    LocalAddress,
    Dns,
    ChatPath,
};

// The two files of one dial: pppd's options and the chat script that dials the modem.
struct PeerFiles {
    std::string options;
    std::string chatScript;
};

// Builds the files so that no field's text can become a pppd option or a chat command:
// numbers and access point names are limited to their characters, every other text is
// quoted. Nothing when a field is refused; *error says which.
// Fixed DNS servers travel in ipparam ("modemdesk dns <address>..."), where the ip-up hook
// that scripts/ppp-setup.sh installs puts them in place of the network's.
std::optional<PeerFiles> BuildPeerFiles(const DialRequest& request, DialFieldError* error);

// The packet context a dial number dials into: *99***<cid># (or any *99...*<cid>#) names it;
// *99# and numbers that name none dial context 1. 0 for a named context out of range.
int PacketContextOfDial(const std::string& dialNumber);

// A text as one pppd word: in double quotes, with backslash and quote escaped.
std::string QuotePppWord(const std::string& text);
// A text as one word of a POSIX shell command line.
std::string QuoteShellWord(const std::string& text);
// Dotted IPv4 text, four numbers 0 to 255.
bool IsIpv4Address(const std::string& text);

} // namespace platform::dialup
