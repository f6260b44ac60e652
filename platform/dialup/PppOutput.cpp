/*
 * Classifies one pppd log line by its leading words after trimming blanks and line ends. It pulls
 * out the interface name or local address when the line carries one. Any other line is Kind::Other
 * with an empty value.
 */
#include "platform/dialup/PppOutput.h"

namespace platform::dialup {

namespace {

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view trim(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n'))
        t.remove_suffix(1);
    return t;
}

std::string firstWord(std::string_view t)
{
    t = trim(t);
    return std::string(t.substr(0, t.find_first_of(" \t")));
}

} // namespace

PppLine ParsePppLine(std::string_view line)
{
    const std::string_view t = trim(line);
    if (startsWith(t, "Serial connection established"))
        return {PppLine::Kind::ScriptDone, {}};
    if (startsWith(t, "Using interface "))
        return {PppLine::Kind::Interface, firstWord(t.substr(16))};
    if (startsWith(t, "Connect: ") && t.find("<-->") != std::string_view::npos)
        return {PppLine::Kind::Interface, firstWord(t.substr(9))};
    if (startsWith(t, "local ") && t.find("IP address") != std::string_view::npos) {
        const std::string_view rest = t.substr(t.find("IP address") + 10);
        return {PppLine::Kind::LocalAddress, firstWord(rest)};
    }
    if (startsWith(t, "Connection terminated") || startsWith(t, "Modem hangup"))
        return {PppLine::Kind::Terminated, {}};
    return {};
}

} // namespace platform::dialup
