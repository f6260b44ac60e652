/*
 * Parses a language pack line by line into a hash from message number to text. Each line is split
 * at its first '='. The left side is read as a non-negative decimal number and the right side is
 * unescaped, cut to kMaxMessageTextBytes and decoded from UTF-8. A line that fails either step is
 * dropped without stopping the parse.
 */
#include "ui_common/StringTable.h"

#include "platform/core/RecordFile.h"

#include <optional>
#include <string>

namespace {

std::optional<int> ParseNumber(QByteArrayView field)
{
    const QByteArrayView trimmed = field.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    long long number = 0;
    for (const char c : trimmed) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
        // The value is checked after each digit, so it never passes INT_MAX: "2147483648" is
        // rejected.
        if (number > 0x7fffffffLL)
            return std::nullopt;
    }
    return static_cast<int>(number);
}

std::optional<std::string> Unescape(QByteArrayView text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        // A lone backslash at the end makes the whole line invalid.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

} // namespace

StringTable ParseStringTable(QByteArrayView pack)
{
    // A UTF-8 byte-order mark at the start is dropped so that the first line's number still
    // parses.
    if (pack.startsWith("\xEF\xBB\xBF"))
        pack = pack.sliced(3);

    StringTable table;
    while (!pack.isEmpty()) {
        const qsizetype end = pack.indexOf('\n');
        QByteArrayView line = end < 0 ? pack : pack.first(end);
        // The last line needs no newline. Without one, the rest becomes empty and the loop ends
        // after this line.
        pack = end < 0 ? QByteArrayView() : pack.sliced(end + 1);
        // Drops the carriage return of CRLF line ends.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith('#'))
            continue;

        // Only the first '=' splits, so a text may contain '='. The text is not trimmed, so its
        // leading blanks are kept.
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const std::optional<int> number = ParseNumber(line.first(equals));
        const std::optional<std::string> text = Unescape(line.sliced(equals + 1));
        if (!number || !text)
            continue;
        const std::string bounded = text->substr(0, platform::utf8PrefixLength(*text, kMaxMessageTextBytes));
        // insert replaces any earlier text for the same number.
        table.insert(*number, QString::fromUtf8(bounded.data(), static_cast<qsizetype>(bounded.size())));
    }
    return table;
}
