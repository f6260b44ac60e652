/*
 * Splits the text of an information line into trimmed, optionally quoted fields, and reads whole
 * decimal or hexadecimal integers from it. splitFields builds each field with makeField. The
 * integer readers check every character first and then have parseWhole convert the text with
 * strtol.
 */
#include "devengine/at/AtFields.h"

#include <cerrno>
#include <cstdlib>

namespace devengine::at {
namespace {

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

AtField makeField(std::string_view raw)
{
    raw = trimmed(raw);
    // Quotes are removed only when both ends have one, so a lone '"' stays as an unquoted
    // one-character field.
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"')
        return {std::string(raw.substr(1, raw.size() - 2)), true};
    return {std::string(raw), false};
}

std::optional<long> parseWhole(std::string_view text, int base)
{
    text = trimmed(text);
    // Texts longer than 20 characters are refused. strtol gets a copy because a string_view need
    // not be null-terminated.
    if (text.empty() || text.size() > 20)
        return std::nullopt;
    std::string copy(text);
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(copy.c_str(), &end, base);
    // errno catches overflow, and end must reach the last character, so "12a" or a bare "+" fails.
    if (errno != 0 || end != copy.c_str() + copy.size() || copy.front() == ' ')
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::vector<AtField>> splitFields(std::string_view text)
{
    std::vector<AtField> fields;
    bool inQuotes = false;
    int depth = 0;
    std::size_t start = 0;
    // Example: 1,"a,b",(2,3) gives three fields: 1, then a,b marked quoted, then (2,3) with its
    // parentheses kept. An unmatched ')' is ignored.
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && c == '(') {
            ++depth;
        } else if (!inQuotes && c == ')') {
            if (depth > 0)
                --depth;
        } else if (!inQuotes && depth == 0 && c == ',') {
            fields.push_back(makeField(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    if (inQuotes)
        return std::nullopt;
    // The last field is always added, so empty text gives one empty, unquoted field.
    fields.push_back(makeField(text.substr(start)));
    return fields;
}

std::optional<std::string_view> afterPrefix(std::string_view line, std::string_view prefix)
{
    if (line.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    return trimmed(line.substr(prefix.size()));
}

std::optional<long> toInteger(std::string_view text)
{
    text = trimmed(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A sign is allowed only as the first character.
        bool sign = i == 0 && (text[i] == '-' || text[i] == '+');
        if (!sign && (text[i] < '0' || text[i] > '9'))
            return std::nullopt;
    }
    return parseWhole(text, 10);
}

std::optional<long> toHexInteger(std::string_view text)
{
    text = trimmed(text);
    // No sign is accepted, and a second "0x" fails the hex-digit check.
    if (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X")
        text.remove_prefix(2);
    for (char c : text) {
        bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex)
            return std::nullopt;
    }
    return parseWhole(text, 16);
}

} // namespace devengine::at
