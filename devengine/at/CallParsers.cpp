/*
 * Reads call-related information lines and unsolicited codes (+CLCC, +CLIP, +CCWA, +CRING, +CLVL,
 * +CMUT) into plain values. Field-based parsers go through fieldsAfter, which tolerates a quote
 * left open, and check integers with toInteger or intField. Numbers pass through readNumber and
 * names through decodeModemText, both in the modem's charset. Failures come back as ParseResult
 * failures that carry a short reason.
 */
#include "devengine/at/CallParsers.h"

#include "devengine/at/AtFields.h"

#include <algorithm>

namespace devengine::at {
namespace {

template <typename T>
ParseResult<T> fail(const char* why)
{
    return ParseResult<T>::failure(why);
}

// Fields of the text after prefix; a text whose last quote is never closed (a name cut short)
// is read as if it were.
std::optional<std::vector<AtField>> fieldsAfter(std::string_view line, std::string_view prefix)
{
    const auto rest = afterPrefix(line, prefix);
    if (!rest)
        return std::nullopt;
    if (auto fields = splitFields(*rest))
        return fields;
    // Example: the rest 1,129,"Ann fails the first split, so it is split again as 1,129,"Ann" and
    // gives Ann as a quoted field.
    return splitFields(std::string(*rest) + '"');
}

bool isDialCharacter(char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '*' || c == '#' || (c >= 'A' && c <= 'D')
           || (c >= 'a' && c <= 'd');
}

// A number as the modem wrote it: UCS2 hex when that is the modem's set and the hex reads as
// dial characters (plain digits are also well-formed hex), otherwise the characters as they came.
std::string readNumber(const std::string& text, Charset charset)
{
    // Only lengths that are a multiple of four can be UCS2 hex. Example: "1234" has length four
    // and is valid hex, but it decodes to a non-dial character, so the digits are kept as they
    // came.
    if (charset == Charset::Ucs2 && !text.empty() && text.size() % 4 == 0) {
        if (auto decoded = decodeUcs2Hex(text);
            decoded && !decoded->empty() && std::all_of(decoded->begin(), decoded->end(), isDialCharacter))
            return *decoded;
    }
    return text;
}

std::optional<int> intField(const std::vector<AtField>& fields, std::size_t i)
{
    if (i >= fields.size())
        return std::nullopt;
    const auto n = toInteger(fields[i].text);
    // Negative values and values above 65535 count as unreadable, which also keeps the int
    // conversion in range.
    if (!n || *n < 0 || *n > 65535)
        return std::nullopt;
    return int(*n);
}

ParseResult<std::string> callerOf(std::string_view line, std::string_view prefix, Charset charset)
{
    const auto fields = fieldsAfter(line, prefix);
    // Nothing after the prefix gives one empty unquoted field, which is refused. An empty quoted
    // "" passes and yields an empty number for a withheld caller.
    if (!fields || fields->empty() || (fields->size() == 1 && fields->front().text.empty() && !fields->front().quoted))
        return fail<std::string>("no number field");
    return readNumber((*fields)[0].text, charset);
}

} // namespace

ParseResult<CurrentCall> parseClccExecLine(std::string_view line, Charset charset)
{
    const auto fields = fieldsAfter(line, "+CLCC:");
    if (!fields)
        return fail<CurrentCall>("not a +CLCC line");
    const auto index = intField(*fields, 0);
    const auto dir = intField(*fields, 1);
    const auto stat = intField(*fields, 2);
    // Only directions 0 and 1 are accepted; the status is not limited to the CallStatus range.
    if (!index || !dir || *dir > 1 || !stat)
        return fail<CurrentCall>("call index, direction or state unreadable");
    CurrentCall call;
    call.index = *index;
    call.incoming = *dir == 1;
    call.status = *stat;
    call.mode = intField(*fields, 3).value_or(0);
    call.multiparty = intField(*fields, 4).value_or(0) == 1;
    // Field 6, the number's type, is skipped, and the name is read from field 7.
    if (fields->size() > 5)
        call.number = readNumber((*fields)[5].text, charset);
    if (fields->size() > 7)
        call.alpha = decodeModemText((*fields)[7].text, charset);
    return call;
}

std::vector<CurrentCall> parseClccExecResponse(const std::vector<std::string>& lines, Charset charset)
{
    std::vector<CurrentCall> calls;
    for (const std::string& line : lines) {
        if (auto call = parseClccExecLine(line, charset))
            calls.push_back(*call);
    }
    return calls;
}

ParseResult<std::string> parseClipUnsolicited(std::string_view line, Charset charset)
{
    return callerOf(line, "+CLIP:", charset);
}

ParseResult<std::string> parseCcwaUnsolicited(std::string_view line, Charset charset)
{
    return callerOf(line, "+CCWA:", charset);
}

bool isVoiceCring(std::string_view line)
{
    const auto rest = afterPrefix(line, "+CRING:");
    if (!rest)
        return false;
    std::string type(*rest);
    // ASCII upper-casing, so "voice" also matches.
    std::transform(type.begin(), type.end(), type.begin(), [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; });
    // "VOICE", and the alternating kinds that start with voice ("VOICE/ASYNC").
    return type.rfind("VOICE", 0) == 0;
}

ParseResult<LevelRange> parseClvlTestResponse(std::string_view line)
{
    const auto rest = afterPrefix(line, "+CLVL:");
    if (!rest)
        return fail<LevelRange>("not a +CLVL line");
    std::string_view text = *rest;
    // Needs at least "(x)"; only the text before the first ')' is read.
    if (text.size() < 3 || text.front() != '(' || text.find(')') == std::string_view::npos)
        return fail<LevelRange>("range not in parentheses");
    text = text.substr(1, text.find(')') - 1);
    std::optional<int> low;
    std::optional<int> high;
    // "0-5", "0,1,2,3", or a mix of both.
    std::size_t start = 0;
    // The <= bound makes the part after the last comma get read too. A trailing comma leaves an
    // empty part, which fails.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos)
            comma = text.size();
        const std::string_view part = text.substr(start, comma - start);
        // The dash search starts at index 1, so a leading minus is the first number's sign: "-5-5"
        // reads as -5 to 5.
        const std::size_t dash = part.find('-', 1);
        const auto a = toInteger(dash == std::string_view::npos ? part : part.substr(0, dash));
        const auto b = dash == std::string_view::npos ? a : toInteger(part.substr(dash + 1));
        if (!a || !b || *a > *b || *a < -1000 || *b > 1000)
            return fail<LevelRange>("unreadable level");
        // Example: (0-5) gives 0 and 5, (0,1,2,3) gives 0 and 3, and (0-2,7) gives 0 and 7.
        low = std::min(low.value_or(int(*a)), int(*a));
        high = std::max(high.value_or(int(*b)), int(*b));
        start = comma + 1;
    }
    // A single level such as (3) does not count as a range.
    if (!low || !high || *low == *high)
        return fail<LevelRange>("no range of levels");
    return LevelRange{*low, *high};
}

ParseResult<int> parseClvlReadResponse(std::string_view line)
{
    const auto fields = fieldsAfter(line, "+CLVL:");
    if (!fields || fields->empty())
        return fail<int>("not a +CLVL line");
    const auto level = toInteger((*fields)[0].text);
    // Uses the same ±1000 limit as the test response.
    if (!level || *level < -1000 || *level > 1000)
        return fail<int>("level unreadable");
    return int(*level);
}

ParseResult<bool> parseCmutReadResponse(std::string_view line)
{
    const auto fields = fieldsAfter(line, "+CMUT:");
    if (!fields || fields->empty())
        return fail<bool>("not a +CMUT line");
    const auto n = toInteger((*fields)[0].text);
    if (!n || (*n != 0 && *n != 1))
        return fail<bool>("mute state unreadable");
    return *n == 1;
}

} // namespace devengine::at
