#include "devengine/at/ModemText.h"

namespace devengine::at {
namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

} // namespace

std::optional<std::string> decodeUcs2Hex(std::string_view hex)
{
    if (hex.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    char16_t highSurrogate = 0;
    for (std::size_t i = 0; i < hex.size(); i += 4) {
        unsigned unit = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            int v = hexValue(hex[i + k]);
            if (v < 0)
                return std::nullopt;
            unit = unit << 4 | unsigned(v);
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (highSurrogate)
                return std::nullopt;
            highSurrogate = char16_t(unit);
            continue;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (!highSurrogate)
                return std::nullopt;
            appendUtf8(out, 0x10000 + ((char32_t(highSurrogate) - 0xD800) << 10) + (unit - 0xDC00));
            highSurrogate = 0;
            continue;
        }
        if (highSurrogate || unit == 0)
            return std::nullopt;
        appendUtf8(out, unit);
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
