/*
 * Parses the SIM answers for PIN status, facility lock state and remaining attempts, each from a
 * single response line. Every function first requires its exact prefix through afterPrefix and
 * returns a failure with a short reason instead of guessing. The lock and retry parsers then read
 * their values from the comma fields that splitFields yields.
 */
#include "devengine/at/SimParsers.h"

#include "devengine/at/AtFields.h"

#include <array>
#include <string>
#include <utility>

namespace devengine::at {

ParseResult<PinState> parseCpinReadResponse(std::string_view line)
{
    auto rest = afterPrefix(line, "+CPIN:");
    if (!rest)
        return ParseResult<PinState>::failure("no +CPIN: prefix");
    std::string_view code = *rest;
    // Only a pair of quotes around the whole code is stripped, so a quoted SIM PIN and an unquoted
    // one read alike.
    if (code.size() >= 2 && code.front() == '"' && code.back() == '"')
        code = code.substr(1, code.size() - 2);
    static constexpr std::array<std::pair<std::string_view, PinState>, 5> kCodes{{
        {"READY", PinState::Ready},
        {"SIM PIN", PinState::PinRequired},
        {"SIM PUK", PinState::PukRequired},
        {"SIM PIN2", PinState::Pin2Required},
        {"SIM PUK2", PinState::Puk2Required},
    }};
    // Matching is exact, so "SIM PIN2" never reads as "SIM PIN" and the order of the table does
    // not matter.
    for (const auto& [text, state] : kCodes) {
        if (code == text)
            return state;
    }
    // Every phone-lock code, with either a dash or an underscore after PH, folds into OtherLock.
    if (code.substr(0, 3) == "PH-" || code.substr(0, 3) == "PH_")
        return PinState::OtherLock;
    return ParseResult<PinState>::failure("unknown +CPIN code: " + std::string(code));
}

ParseResult<bool> parseClckWriteResponse(std::string_view line)
{
    auto rest = afterPrefix(line, "+CLCK:");
    if (!rest)
        return ParseResult<bool>::failure("no +CLCK: prefix");
    auto fields = splitFields(*rest);
    if (!fields)
        return ParseResult<bool>::failure("unbalanced quotes");
    auto status = toInteger((*fields)[0].text);
    // Only 0 and 1 are accepted, and any class field after the status is ignored.
    if (!status || (*status != 0 && *status != 1))
        return ParseResult<bool>::failure("status is not 0 or 1");
    return *status == 1;
}

ParseResult<PinRetries> parseCpinrLine(std::string_view line)
{
    auto rest = afterPrefix(line, "+CPINR:");
    if (!rest)
        return ParseResult<PinRetries>::failure("no +CPINR: prefix");
    auto fields = splitFields(*rest);
    if (!fields || fields->size() < 2)
        return ParseResult<PinRetries>::failure("no code and retries");
    auto retries = toInteger((*fields)[1].text);
    // The retry count is bounded to 0..255 before the narrowing cast, and an empty code name fails
    // as well.
    if ((*fields)[0].text.empty() || !retries || *retries < 0 || *retries > 255)
        return ParseResult<PinRetries>::failure("unreadable retries");
    return PinRetries{(*fields)[0].text, static_cast<int>(*retries)};
}

} // namespace devengine::at
