/*
 * Parses phonebook and character-set answers: the index range and field lengths of AT+CPBR=?,
 * entries read by +CPBR and +CPBF, the selected storage of +CPBS, the written index of +CPBW, and
 * the names of +CSCS. parseCpbrExecResponse is strict about the number. parseContactLine, behind
 * the +CPBR and +CPBF contact readers, repairs what it can: a line cut inside a quote, a number
 * that is not dial text, a name in an unexpected encoding. parseCpbsReadStatus builds on
 * parseCpbsReadResponse and reads the same line again for used and total.
 */
#include "devengine/at/PhonebookParsers.h"

#include "devengine/at/AtFields.h"
#include "platform/core/Utf.h"

namespace devengine::at {
namespace {

template <typename T>
ParseResult<T> fail(const char* why)
{
    return ParseResult<T>::failure(why);
}

bool isDialString(std::string_view number)
{
    for (char c : number) {
        // Besides digits and + * #, the pause characters p and w in either case and the comma are
        // allowed; an empty number passes.
        bool allowed = (c >= '0' && c <= '9') || c == '+' || c == '*' || c == '#' || c == 'p'
                       || c == 'P' || c == 'w' || c == 'W' || c == ',';
        if (!allowed)
            return false;
    }
    return true;
}

// Text that is UTF-8 stays; other bytes are read as Latin-1, so a name in a character set
// the modem was not asked for still shows as it came. Control bytes are dropped.
std::string readableText(const std::string& text)
{
    std::string out;
    std::size_t pos = 0;
    bool utf8 = true;
    while (pos < text.size()) {
        const std::size_t at = pos;
        const char32_t c = platform::nextCodePoint(text, pos);
        // A 0xFFFD code point whose bytes are not EF BF BD marks the text as not UTF-8; a
        // literally encoded U+FFFD does not.
        if (c == 0xFFFD && text.compare(at, 3, "\xEF\xBF\xBD") != 0) {
            utf8 = false;
            break;
        }
    }
    for (char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x20 || c == 0x7F)
            continue;
        // Example: in a text that is not UTF-8, the Latin-1 byte 0xE9 becomes the two bytes C3 A9.
        if (utf8 || c < 0x80)
            out += byte;
        else
            platform::appendUtf8(out, c);
    }
    return out;
}

} // namespace

ParseResult<PhonebookLimits> parseCpbrTestResponse(std::string_view line)
{
    auto rest = afterPrefix(line, "+CPBR:");
    if (!rest)
        return fail<PhonebookLimits>("no +CPBR: prefix");
    std::string_view text = *rest;
    std::string_view range;
    // The range may be in parentheses, "(1-250)", or bare, "1-250"; either way text is left
    // starting at the comma before the lengths.
    if (!text.empty() && text.front() == '(') {
        const std::size_t close = text.find(')');
        if (close == std::string_view::npos)
            return fail<PhonebookLimits>("range not closed");
        range = text.substr(1, close - 1);
        text = text.substr(close + 1);
    } else {
        const std::size_t comma = text.find(',');
        range = text.substr(0, comma);
        // With no comma nothing is left, and the line is refused below.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma);
    }
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (text.empty() || text.front() != ',')
        return fail<PhonebookLimits>("range and lengths missing");
    auto fields = splitFields(text.substr(1));
    if (!fields || fields->size() < 2)
        return fail<PhonebookLimits>("range and lengths missing");
    // Removes parentheses and spaces from a value, so "(40)" reads as 40.
    auto bare = [](std::string value) {
        std::string out;
        for (char c : value) {
            if (c != '(' && c != ')' && c != ' ')
                out += c;
        }
        return out;
    };
    PhonebookLimits limits;
    const std::string span = bare(std::string(range));
    // An empty phonebook gets firstIndex 1 and lastIndex 0, so a loop from first to last reads
    // nothing.
    if (span.empty() || span == "0" || span == "0-0") {
        limits.firstIndex = 1;
        limits.lastIndex = 0;
    } else {
        const std::size_t dash = span.find('-');
        auto first = toInteger(dash == std::string::npos ? span : span.substr(0, dash));
        // A single number such as "5" is a range of one: first and last are both 5.
        auto last = dash == std::string::npos ? first : toInteger(span.substr(dash + 1));
        // last may be first minus one, an empty range: "3-2" passes, "3-1" is refused.
        if (!first || !last || *first < 0 || *last < *first - 1 || *last > 100000)
            return fail<PhonebookLimits>("bad index range");
        limits.firstIndex = int(*first);
        limits.lastIndex = int(*last);
    }
    auto nlength = toInteger(bare((*fields)[0].text));
    auto tlength = toInteger(bare((*fields)[1].text));
    if (!nlength || !tlength || *nlength < 0 || *nlength > 255 || *tlength < 0 || *tlength > 255)
        return fail<PhonebookLimits>("bad field lengths");
    limits.numberLength = int(*nlength);
    limits.textLength = int(*tlength);
    return limits;
}

ParseResult<PhonebookEntry> parseCpbrExecResponse(std::string_view line, Charset charset)
{
    auto rest = afterPrefix(line, "+CPBR:");
    if (!rest)
        return fail<PhonebookEntry>("no +CPBR: prefix");
    auto fields = splitFields(*rest);
    if (!fields || fields->size() < 3)
        return fail<PhonebookEntry>("index, number and type missing");
    auto index = toInteger((*fields)[0].text);
    auto type = toInteger((*fields)[2].text);
    if (!index || *index < 0 || !type || *type < 0 || *type > 255)
        return fail<PhonebookEntry>("bad index or type");
    PhonebookEntry entry;
    entry.index = int(*index);
    entry.type = int(*type);
    // The number is decoded before the dial-string check, so a UCS2 hex number passes once
    // decoded.
    entry.number = decodeModemText((*fields)[1].text, charset);
    if (!isDialString(entry.number))
        return fail<PhonebookEntry>("number holds other characters");
    if (fields->size() > 3)
        entry.text = decodeModemText((*fields)[3].text, charset);
    return entry;
}

namespace {

ParseResult<PhonebookEntry> parseContactLine(std::string_view line, Charset charset,
                                             std::string_view prefix)
{
    auto rest = afterPrefix(line, prefix);
    if (!rest)
        return fail<PhonebookEntry>("no contact line prefix");
    auto fields = splitFields(*rest);
    if (!fields) {
        // A line cut off inside its text: the text up to the cut is still the entry's.
        fields = splitFields(std::string(*rest) + "\"");
    }
    // A line that still does not split after a closing quote was added is refused.
    if (!fields || fields->size() < 2)
        return fail<PhonebookEntry>("index and number missing");
    auto index = toInteger((*fields)[0].text);
    if (!index || *index < 0 || *index > 100000)
        return fail<PhonebookEntry>("bad index");
    PhonebookEntry entry;
    entry.index = int(*index);
    if (fields->size() > 2) {
        // An unreadable or out-of-range type is ignored, and the entry keeps the type
        // PhonebookEntry starts with.
        if (auto type = toInteger((*fields)[2].text); type && *type >= 0 && *type <= 255)
            entry.type = int(*type);
    }
    const std::string& number = (*fields)[1].text;
    std::optional<std::string> decoded;
    // Only UCS2 is tried. The decoded number is used only when it is non-empty dial text;
    // otherwise the raw field is kept without its control bytes.
    if (charset == Charset::Ucs2)
        decoded = decodeUcs2Hex(number);
    if (decoded && !decoded->empty() && isDialString(*decoded)) {
        entry.number = *decoded;
    } else {
        for (char c : number) {
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
                entry.number += c;
        }
    }
    // With type 145 a missing '+' is added: "4930123" becomes "+4930123".
    if (entry.type == 145 && !entry.number.empty() && entry.number.front() != '+')
        entry.number.insert(entry.number.begin(), '+');
    if (fields->size() > 3)
        entry.text = readableText(decodeModemText((*fields)[3].text, charset));
    return entry;
}

} // namespace

ParseResult<PhonebookEntry> parseCpbrContactLine(std::string_view line, Charset charset)
{
    return parseContactLine(line, charset, "+CPBR:");
}

ParseResult<PhonebookEntry> parseCpbfWriteResponse(std::string_view line, Charset charset)
{
    return parseContactLine(line, charset, "+CPBF:");
}

ParseResult<std::string> parseCpbsReadResponse(std::string_view line)
{
    auto rest = afterPrefix(line, "+CPBS:");
    if (!rest)
        return fail<std::string>("no +CPBS: prefix");
    auto fields = splitFields(*rest);
    // The storage must be one to four upper-case letters, such as "SM" or "ME".
    if (!fields || (*fields)[0].text.empty() || (*fields)[0].text.size() > 4)
        return fail<std::string>("bad storage");
    for (char c : (*fields)[0].text) {
        if (c < 'A' || c > 'Z')
            return fail<std::string>("bad storage");
    }
    return (*fields)[0].text;
}

ParseResult<PhonebookStorage> parseCpbsReadStatus(std::string_view line)
{
    auto name = parseCpbsReadResponse(line);
    if (!name)
        return fail<PhonebookStorage>(name.error().c_str());
    PhonebookStorage storage;
    storage.name = *name;
    // parseCpbsReadResponse has already found the prefix and split the line, so both dereferences
    // have a value.
    auto fields = splitFields(*afterPrefix(line, "+CPBS:"));
    if (fields->size() >= 3) {
        auto used = toInteger((*fields)[1].text);
        auto total = toInteger((*fields)[2].text);
        // Used and total are filled in only when both read and total lies in 0..100000; otherwise
        // the line still succeeds with the name alone.
        if (used && total && *used >= 0 && *total >= 0 && *total <= 100000) {
            storage.used = int(*used);
            storage.total = int(*total);
        }
    }
    return storage;
}

ParseResult<int> parseCpbwWriteResponse(std::string_view line)
{
    auto rest = afterPrefix(line, "+CPBW:");
    if (!rest)
        return fail<int>("no +CPBW: prefix");
    auto fields = splitFields(*rest);
    // A failed split or an empty field list gives no index, and the line is refused.
    auto index = fields && !fields->empty() ? toInteger((*fields)[0].text) : std::nullopt;
    if (!index || *index < 0 || *index > 100000)
        return fail<int>("bad index");
    return int(*index);
}

ParseResult<std::string> parseCscsReadResponse(std::string_view line)
{
    auto rest = afterPrefix(line, "+CSCS:");
    if (!rest)
        return fail<std::string>("no +CSCS: prefix");
    auto fields = splitFields(*rest);
    // The read answer must hold exactly one non-empty name.
    if (!fields || fields->size() != 1 || (*fields)[0].text.empty())
        return fail<std::string>("not one character set name");
    return (*fields)[0].text;
}

ParseResult<std::vector<std::string>> parseCscsTestResponse(std::string_view line)
{
    auto rest = afterPrefix(line, "+CSCS:");
    if (!rest)
        return fail<std::vector<std::string>>("no +CSCS: prefix");
    std::string_view list = *rest;
    // Surrounding parentheses, as in ("IRA","GSM","UCS2"), are stripped before splitting; empty
    // fields are skipped below.
    if (list.size() >= 2 && list.front() == '(' && list.back() == ')')
        list = list.substr(1, list.size() - 2);
    auto fields = splitFields(list);
    if (!fields)
        return fail<std::vector<std::string>>("unbalanced quotes");
    std::vector<std::string> names;
    for (const AtField& field : *fields) {
        if (!field.text.empty())
            names.push_back(field.text);
    }
    return names;
}

} // namespace devengine::at
