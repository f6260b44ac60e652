/*
 * Converts texts between UTF-8 and the modem's character sets: UCS2 written as hex UTF-16 units,
 * and the GSM 7-bit alphabet with one byte per character. decodeModemText picks a decoder from the
 * Charset and falls back to the raw bytes when decoding fails, so callers always get some text.
 */
#include "devengine/at/ModemText.h"

#include "devengine/sms/GsmCharset.h"
#include "platform/core/Utf.h"

namespace devengine::at {

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string encodeUcs2Hex(std::string_view utf8)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    // Each UTF-16 unit gives four digits, high nibble first: "é" (U+00E9) becomes "00E9", and a
    // character above U+FFFF becomes two surrogate units, eight digits.
    for (char16_t unit : platform::utf8ToUtf16(utf8)) {
        for (int shift = 12; shift >= 0; shift -= 4)
            hex += kDigits[(unit >> shift) & 0xF];
    }
    return hex;
}

std::optional<std::string> decodeGsmText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A byte from 0x80 up lies outside the 7-bit alphabet, so the whole text is refused and
        // decodeModemText keeps it raw.
        if (c >= 0x80)
            return std::nullopt;
        if (c != sms::kGsmEscape) {
            platform::appendUtf8(out, sms::gsmBasicCharacter(c));
            continue;
        }
        // An escape with no known follower reads as a space, as the alphabet's rules say.
        const char16_t extended =
            i + 1 < text.size() ? sms::gsmExtensionCharacter(static_cast<unsigned char>(text[i + 1])) : 0;
        platform::appendUtf8(out, extended ? extended : u' ');
        // The follower is consumed only when it was recognised; otherwise the next pass decodes it
        // as an ordinary character.
        if (extended)
            ++i;
    }
    return out;
}

std::optional<std::string> decodeUcs2Hex(std::string_view hex)
{
    // Four digits make one unit, so a length that is not a multiple of four, such as "00410",
    // cannot be UCS2.
    if (hex.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    char16_t highSurrogate = 0;
    for (std::size_t i = 0; i < hex.size(); i += 4) {
        unsigned unit = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            int v = hexDigitValue(hex[i + k]);
            if (v < 0)
                return std::nullopt;
            unit = unit << 4 | unsigned(v);
        }
        // A high surrogate is held until its low half comes. Two highs in a row, a low alone, or a
        // high left at the end refuse the text.
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (highSurrogate)
                return std::nullopt;
            highSurrogate = char16_t(unit);
            continue;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (!highSurrogate)
                return std::nullopt;
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            platform::appendUtf8(out, 0x10000 + ((char32_t(highSurrogate) - 0xD800) << 10) + (unit - 0xDC00));
            highSurrogate = 0;
            continue;
        }
        // A NUL unit is refused, and so is an ordinary unit that follows an unpaired high
        // surrogate.
        if (highSurrogate || unit == 0)
            return std::nullopt;
        platform::appendUtf8(out, unit);
    }
    if (highSurrogate)
        return std::nullopt;
    return out;
}

std::string decodeModemText(std::string_view text, Charset charset)
{
    if (charset == Charset::Ucs2 && !text.empty()) {
        if (auto decoded = decodeUcs2Hex(text))
            return *decoded;
    }
    if (charset == Charset::Gsm) {
        if (auto decoded = decodeGsmText(text))
            return *decoded;
    }
    // Reached for Ira or when decoding failed: under UCS2 the name "Home" has four characters, but
    // 'H' is not hex, so it comes back unchanged.
    return std::string(text);
}

std::optional<Charset> charsetFromName(std::string_view name)
{
    if (name == "IRA")
        return Charset::Ira;
    if (name == "GSM")
        return Charset::Gsm;
    if (name == "UCS2")
        return Charset::Ucs2;
    return std::nullopt;
}

} // namespace devengine::at
