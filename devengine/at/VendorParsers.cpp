/*
 * Parses the vendor *MD read answers and the *MDRADIO report, each from a single line.
 * singleNumber requires the prefix and exactly one integer field. flag narrows that value to 0 or
 * 1, and the level and network-mode parsers apply their own ranges before narrowing to int. The
 * *MDNUMCHARS parser instead wants one quoted text.
 */
#include "devengine/at/VendorParsers.h"

#include "devengine/at/AtFields.h"

namespace devengine::at {
namespace {

std::optional<long> singleNumber(std::string_view line, std::string_view prefix)
{
    auto rest = afterPrefix(line, prefix);
    if (!rest)
        return std::nullopt;
    auto fields = splitFields(*rest);
    // A line with more than one field is refused rather than read by its first value.
    if (!fields || fields->size() != 1)
        return std::nullopt;
    return toInteger((*fields)[0].text);
}

ParseResult<bool> flag(std::string_view line, std::string_view prefix)
{
    auto value = singleNumber(line, prefix);
    if (!value || (*value != 0 && *value != 1))
        return ParseResult<bool>::failure("not 0 or 1");
    return *value == 1;
}

} // namespace

ParseResult<int> parseMdSupplyReadResponse(std::string_view line)
{
    auto level = singleNumber(line, "*MDSUPPLY:");
    // The bound keeps the level within 0..65535 before the cast to int.
    if (!level || *level < 0 || *level > 65535)
        return ParseResult<int>::failure("bad supply level");
    return int(*level);
}

ParseResult<bool> parseMdSimReadyReadResponse(std::string_view line)
{
    return flag(line, "*MDSIMREADY:");
}

ParseResult<int> parseMdNetModeReadResponse(std::string_view line)
{
    auto mode = singleNumber(line, "*MDNETMODE:");
    // Only the three listed modes pass; any other integer fails.
    if (!mode || (*mode != 5 && *mode != 2 && *mode != 1))
        return ParseResult<int>::failure("mode is not 5, 2 or 1");
    return int(*mode);
}

ParseResult<std::string> parseMdNumCharsReadResponse(std::string_view line)
{
    auto rest = afterPrefix(line, "*MDNUMCHARS:");
    if (!rest)
        return ParseResult<std::string>::failure("no *MDNUMCHARS: prefix");
    auto fields = splitFields(*rest);
    if (!fields || fields->size() != 1 || !(*fields)[0].quoted)
        return ParseResult<std::string>::failure("not one quoted text");
    const std::string& chars = (*fields)[0].text;
    // The text must hold between 1 and 31 characters.
    if (chars.empty() || chars.size() > 31)
        return ParseResult<std::string>::failure("empty or longer than 31");
    for (char c : chars) {
        // Spaces and control bytes fail, and so do bytes above 0x7E. If char is signed they are
        // negative and caught by the first test; otherwise the second test catches them.
        if (c <= ' ' || c > '~')
            return ParseResult<std::string>::failure("not printable");
    }
    return chars;
}

ParseResult<bool> parseMdRadioUnsolicited(std::string_view line)
{
    return flag(line, "*MDRADIO:");
}

} // namespace devengine::at
