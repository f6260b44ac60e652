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

// The GSM 7-bit default alphabet, by byte.
constexpr char16_t kGsmAlphabet[128] = {
    u'@',  u'\u00A3', u'$',  u'\u00A5', u'\u00E8', u'\u00E9', u'\u00F9', u'\u00EC',
    u'\u00F2', u'\u00C7', u'\n', u'\u00D8', u'\u00F8', u'\r', u'\u00C5', u'\u00E5',
    u'\u0394', u'_',  u'\u03A6', u'\u0393', u'\u039B', u'\u03A9', u'\u03A0', u'\u03A8',
    u'\u03A3', u'\u0398', u'\u039E', u'\u00A0', u'\u00C6', u'\u00E6', u'\u00DF', u'\u00C9',
    u' ',  u'!',  u'"',  u'#',  u'\u00A4', u'%',  u'&',  u'\'',
    u'(',  u')',  u'*',  u'+',  u',',  u'-',  u'.',  u'/',
    u'0',  u'1',  u'2',  u'3',  u'4',  u'5',  u'6',  u'7',
    u'8',  u'9',  u':',  u';',  u'<',  u'=',  u'>',  u'?',
    u'\u00A1', u'A', u'B', u'C', u'D', u'E', u'F', u'G',
    u'H',  u'I',  u'J',  u'K',  u'L',  u'M',  u'N',  u'O',
    u'P',  u'Q',  u'R',  u'S',  u'T',  u'U',  u'V',  u'W',
    u'X',  u'Y',  u'Z',  u'\u00C4', u'\u00D6', u'\u00D1', u'\u00DC', u'\u00A7',
    u'\u00BF', u'a', u'b', u'c', u'd', u'e', u'f', u'g',
    u'h',  u'i',  u'j',  u'k',  u'l',  u'm',  u'n',  u'o',
    u'p',  u'q',  u'r',  u's',  u't',  u'u',  u'v',  u'w',
    u'x',  u'y',  u'z',  u'\u00E4', u'\u00F6', u'\u00F1', u'\u00FC', u'\u00E0',
};

constexpr char kGsmEscape = 0x1B;

// The extension table after the escape byte; 0 for bytes it does not define.
char16_t gsmExtension(unsigned char c)
{
    switch (c) {
    case 0x0A: return u'\f';
    case 0x14: return u'^';
    case 0x28: return u'{';
    case 0x29: return u'}';
    case 0x2F: return u'\\';
    case 0x3C: return u'[';
    case 0x3D: return u'~';
    case 0x3E: return u']';
    case 0x40: return u'|';
    case 0x65: return u'\u20AC';
    default: return 0;
    }
}

} // namespace

std::optional<std::string> decodeGsmText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80)
            return std::nullopt;
        if (text[i] != kGsmEscape) {
            appendUtf8(out, kGsmAlphabet[c]);
            continue;
        }
        // An escape with no known follower reads as a space, as the alphabet's rules say.
        const char16_t extended =
            i + 1 < text.size() ? gsmExtension(static_cast<unsigned char>(text[i + 1])) : 0;
        appendUtf8(out, extended ? extended : u' ');
        if (extended)
            ++i;
    }
    return out;
}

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
    if (charset == Charset::Gsm) {
        if (auto decoded = decodeGsmText(text))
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
