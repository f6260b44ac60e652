/*
 * Decides whether a line is a final result code and which one. For +CME and +CMS errors it also
 * reads the code, either as a number or as one of the verbose texts in the table. Apart from
 * leading spaces and the verbose texts, matching is exact and case-sensitive.
 */
#include "devengine/at/FinalResult.h"

#include "devengine/at/AtFields.h"

#include <array>
#include <utility>

namespace devengine::at {
namespace {

// Verbose +CME ERROR texts that the engine tells apart (3GPP TS 27.007, 9.2.1).
constexpr std::array<std::pair<std::string_view, int>, 7> kVerboseCmeErrors{{
    {"SIM not inserted", 10},
    {"SIM PIN required", 11},
    {"SIM PUK required", 12},
    {"SIM failure", 13},
    {"SIM busy", 14},
    {"SIM wrong", 15},
    {"incorrect password", 16},
}};

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// Numbers outside 0..65535, unknown verbose texts and empty text give -1. Example: "+CME ERROR:
// SIM busy" gives the table's code, while "+CME ERROR: 70000" gives -1.
int errorCode(std::string_view text)
{
    if (auto n = toInteger(text))
        return *n >= 0 && *n <= 65535 ? int(*n) : -1;
    for (const auto& [verbose, code] : kVerboseCmeErrors) {
        if (equalsIgnoringCase(text, verbose))
            return code;
    }
    return -1;
}

} // namespace

std::optional<FinalResult> classifyFinalResult(std::string_view line)
{
    // Only leading spaces are dropped, so "OK " with a trailing space is not a final result.
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    using Kind = FinalResult::Kind;
    if (line == "OK")
        return FinalResult{Kind::Ok};
    if (line == "ERROR")
        return FinalResult{Kind::Error};
    if (line == "NO CARRIER")
        return FinalResult{Kind::NoCarrier};
    if (line == "BUSY")
        return FinalResult{Kind::Busy};
    if (line == "NO ANSWER")
        return FinalResult{Kind::NoAnswer};
    // "CONNECT 9600" counts as Connect; "CONNECTED" does not.
    if (line == "CONNECT" || line.substr(0, 8) == "CONNECT ")
        return FinalResult{Kind::Connect};
    if (auto rest = afterPrefix(line, "+CME ERROR:"))
        return FinalResult{Kind::CmeError, errorCode(*rest)};
    if (auto rest = afterPrefix(line, "+CMS ERROR:"))
        return FinalResult{Kind::CmsError, errorCode(*rest)};
    return std::nullopt;
}

} // namespace devengine::at
