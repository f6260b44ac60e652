/*
 * Reads a 32-bit integer from text in one forward pass. It skips spaces, takes a sign, chooses
 * base 16 after a "$" or "0x" prefix, then adds digits into a 64-bit magnitude and gives up as
 * soon as that passes the limit for the base and sign. IsInt32Text only asks whether that read
 * succeeds.
 */
#include "ui_common/Int32Text.h"

#include <cstdint>

namespace {

std::optional<int> digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    // Letters count as digits only when the base allows them, so "1a" in decimal is rejected.
    if (value < 0 || value >= base)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<int> ParseInt32Text(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;

    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    int base = 10;
    if (text.mid(i).startsWith(u'$')) {
        base = 16;
        i += 1;
    } else if (text.mid(i).startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        i += 2;
    }

    // Hexadecimal allows the full unsigned pattern, while decimal allows 2147483648 only when
    // negative, so "-2147483648" reads and "2147483648" does not.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t magnitude = 0;
    const qsizetype firstDigit = i;
    for (; i < text.size(); ++i) {
        const auto digit = digitValue(text[i], base);
        if (!digit)
            return std::nullopt;
        magnitude = magnitude * base + *digit;
        if (magnitude > limit)
            return std::nullopt;
    }
    // Empty text, or a sign or prefix with no digits after it, is rejected.
    if (i == firstDigit)
        return std::nullopt;
    const auto bits = static_cast<std::uint32_t>(magnitude);
    // Negation wraps modulo 2^32: "$FFFFFFFF" gives bits 0xFFFFFFFF, read as -1, and "-2147483648"
    // gives 0x80000000, read as INT_MIN.
    return static_cast<int>(negative ? 0u - bits : bits);
}

bool IsInt32Text(QStringView text)
{
    return ParseInt32Text(text).has_value();
}
