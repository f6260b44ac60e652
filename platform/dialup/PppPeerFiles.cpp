/*
 * Turns a DialRequest into pppd's options text and a chat script. check tests the fields in a
 * fixed order and reports the first that fails. Only then does BuildPeerFiles assemble the
 * options, quoting free text with QuotePppWord and QuoteShellWord. chatScript writes AT commands
 * from the restricted fields, and PacketContextOfDial ties the dial number to the context that
 * AT+CGDCONT defines.
 */
#include "platform/dialup/PppPeerFiles.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace platform::dialup {

namespace {

// pppd's own limits for names and secrets.
constexpr std::size_t kMaxSecret = 255;

bool onlyOf(const std::string& text, std::string_view allowed)
{
    return std::all_of(text.begin(), text.end(), [&](char c) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        return alnum || allowed.find(c) != std::string_view::npos;
    });
}

bool onlyDigitsAnd(const std::string& text, std::string_view allowed)
{
    return std::all_of(text.begin(), text.end(),
                       [&](char c) { return (c >= '0' && c <= '9') || allowed.find(c) != std::string_view::npos; });
}

bool hasControl(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

bool isSafePath(const std::string& path)
{
    // Only absolute paths under 4096 bytes made of ASCII letters, digits and /._-+: pass.
    return !path.empty() && path.front() == '/' && path.size() < 4096 && onlyOf(path, "/._-+:");
}

// The first failing field wins, so a bad port and a bad number report DataPort. The user name and
// password may hold any non-control text since they are quoted later, and an empty APN passes.
DialFieldError check(const DialRequest& r)
{
    if (!isSafePath(r.dataPort))
        return DialFieldError::DataPort;
    if (r.dialNumber.empty() || r.dialNumber.size() > 40 || !onlyDigitsAnd(r.dialNumber, "*#+"))
        return DialFieldError::DialNumber;
    if (r.apn.size() > 100 || !onlyOf(r.apn, "-."))
        return DialFieldError::Apn;
    if (r.pdpType != "IP" && r.pdpType != "PPP")
        return DialFieldError::PdpType;
    if (r.userName.size() > kMaxSecret || hasControl(r.userName))
        return DialFieldError::UserName;
    if (r.password.size() > kMaxSecret || hasControl(r.password))
        return DialFieldError::Password;
    if (!r.localAddress.empty() && !IsIpv4Address(r.localAddress))
        return DialFieldError::LocalAddress;
    if (r.fixedDns.size() > 2 || !std::all_of(r.fixedDns.begin(), r.fixedDns.end(), IsIpv4Address))
        return DialFieldError::Dns;
    if (!isSafePath(r.chatProgram) || !isSafePath(r.chatScriptPath))
        return DialFieldError::ChatPath;
    return DialFieldError::None;
}

std::string chatScript(const DialRequest& r)
{
    // Every send text below is made of checked characters only, inside single quotes, so
    // chat reads no escape, no control character and no keyword from it.
    std::string s;
    for (const char* abort : {"BUSY", "NO CARRIER", "NO DIALTONE", "NO ANSWER", "ERROR"})
        s += std::string("ABORT '") + abort + "'\n";
    s += "TIMEOUT 30\n";
    s += "'' 'AT'\n";
    s += "OK 'ATE0'\n";
    if (!r.apn.empty())
        s += "OK 'AT+CGDCONT=" + std::to_string(PacketContextOfDial(r.dialNumber)) + ",\"" + r.pdpType + "\",\"" + r.apn + "\"'\n";
    s += "OK 'ATD" + r.dialNumber + "'\n";
    s += "CONNECT ''\n";
    return s;
}

} // namespace

int PacketContextOfDial(const std::string& dial)
{
    const std::size_t star = dial.rfind('*');
    // The last star must lie after the leading *99, so *99# (last star at 0) dials context 1.
    if (dial.rfind("*99", 0) != 0 || dial.back() != '#' || star < 3)
        return 1;
    // named is the digits between the last star and the final #. For *99***2# the star is at 5 and
    // named is "2". Three or more digits give 0.
    const std::string named = dial.substr(star + 1, dial.size() - star - 2);
    if (named.empty() || !onlyDigitsAnd(named, ""))
        return 1;
    return named.size() <= 2 ? std::atoi(named.c_str()) : 0;
}

std::string QuotePppWord(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        // Backslash and double quote each get a backslash, so a"b becomes "a\"b".
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string QuoteShellWord(const std::string& text)
{
    std::string out = "'";
    // Each single quote closes the quoted run, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

bool IsIpv4Address(const std::string& text)
{
    int parts = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t dot = std::min(text.find('.', pos), text.size());
        const std::string part = text.substr(pos, dot - pos);
        if (part.empty() || part.size() > 3 || !onlyDigitsAnd(part, "") || std::atoi(part.c_str()) > 255)
            return false;
        ++parts;
        pos = dot + 1;
    }
    return parts == 4;
}

std::optional<PeerFiles> BuildPeerFiles(const DialRequest& r, DialFieldError* error)
{
    *error = check(r);
    if (*error != DialFieldError::None)
        return std::nullopt;
    PeerFiles files;
    std::string& o = files.options;
    o += "# ModemDesk dial-up: written for each connection, readable by its user only\n";
    o += QuotePppWord(r.dataPort) + "\n";
    o += "460800\ncrtscts\nnodetach\nnoipdefault\ndefaultroute\n";
    // The chat command reaches pppd as one quoted word. The script path inside it is shell-quoted
    // as well, since that word is run as a command line.
    o += "connect " + QuotePppWord(r.chatProgram + " -v -f " + QuoteShellWord(r.chatScriptPath)) + "\n";
    if (r.peerDns || !r.fixedDns.empty())
        o += "usepeerdns\n";
    if (!r.localAddress.empty())
        o += r.localAddress + ":\n";
    if (!r.userName.empty())
        o += "user " + QuotePppWord(r.userName) + "\n";
    if (!r.password.empty())
        o += "password " + QuotePppWord(r.password) + "\n";
    o += r.chap ? "refuse-pap\n" : "refuse-chap\nrefuse-mschap\nrefuse-mschap-v2\nrefuse-eap\n";
    o += "hide-password\nlcp-echo-interval 30\nlcp-echo-failure 4\n";
    std::string dns;
    for (const std::string& server : r.fixedDns)
        dns += " " + server;
    o += "ipparam " + (dns.empty() ? std::string("modemdesk") : QuotePppWord("modemdesk dns" + dns)) + "\n";
    files.chatScript = chatScript(r);
    return files;
}

} // namespace platform::dialup
