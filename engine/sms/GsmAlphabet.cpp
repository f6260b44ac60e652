/*
 * Converts between Unicode text and GSM 7-bit alphabet codes, one code per byte and unpacked.
 * Encoding tries the escape pairs first, then a 256-entry table for Latin characters built on
 * first use, then the Greek letters, and falls back to a blank. Decoding reads kDecode for each
 * code and resolves an escape followed by a second code through kEscaped. IsGsmText applies the
 * same three lookups to report whether every code point has a mapping.
 */
#include "engine/sms/GsmAlphabet.h"

#include "platform/core/Utf.h"

#include <array>

namespace {

// The prefix byte that turns the next code into a character from kEscaped.
constexpr std::uint8_t kEscape = 0x1B;
// Used both for a real blank and for any character without a code, which is why callers cannot
// tell the two apart by the code alone.
constexpr std::uint8_t kBlank = 0x20;

// Code to character. 0x17 and 0x19 are the small psi and theta, 0x5B and 0x5D read as the
// brackets, and the escape code reads as a blank.
constexpr std::array<char16_t, 128> kDecode{
    u'@',      u'\u00A3', u'$',      u'\u00A5', u'\u00E8', u'\u00E9', u'\u00F9', u'\u00EC',
    u'\u00F2', u'\u00C7', u'\n',     u'\u00D8', u'\u00F8', u'\r',     u'\u00C5', u'\u00E5',
    u'\u0394', u'_',      u'\u03A6', u'\u0393', u'\u039B', u'\u03A9', u'\u03A0', u'\u03C8',
    u'\u03A3', u'\u03B8', u'\u039E', u' ',      u'\u00C6', u'\u00E6', u'\u00DF', u'\u00C9',
    u' ',      u'!',      u'"',      u'#',      u'\u00A4', u'%',      u'&',      u'\'',
    u'(',      u')',      u'*',      u'+',      u',',      u'-',      u'.',      u'/',
    u'0',      u'1',      u'2',      u'3',      u'4',      u'5',      u'6',      u'7',
    u'8',      u'9',      u':',      u';',      u'<',      u'=',      u'>',      u'?',
    u'\u00A1', u'A',      u'B',      u'C',      u'D',      u'E',      u'F',      u'G',
    u'H',      u'I',      u'J',      u'K',      u'L',      u'M',      u'N',      u'O',
    u'P',      u'Q',      u'R',      u'S',      u'T',      u'U',      u'V',      u'W',
    u'X',      u'Y',      u'Z',      u'[',      u'\u00D6', u']',      u'\u00DC', u'\u00A7',
    u'\u00BF', u'a',      u'b',      u'c',      u'd',      u'e',      u'f',      u'g',
    u'h',      u'i',      u'j',      u'k',      u'l',      u'm',      u'n',      u'o',
    u'p',      u'q',      u'r',      u's',      u't',      u'u',      u'v',      u'w',
    u'x',      u'y',      u'z',      u'\u00E4', u'\u00F6', u'\u00F1', u'\u00FC', u'\u00E0',
};

struct Pair {
    char16_t character;
    std::uint8_t code;
};

// Characters written as the escape code and a second code.
constexpr std::array<Pair, 10> kEscaped{{
    {u'\f', 0x0A}, {u'^', 0x14}, {u'{', 0x28}, {u'}', 0x29}, {u'\\', 0x2F},
    {u'[', 0x3C},  {u'~', 0x3D}, {u']', 0x3E}, {u'|', 0x40}, {u'\u20AC', 0x65},
}};

// Characters below 256 that have a code of their own or are written as a near letter.
constexpr std::array<Pair, 67> kLatin{{
    {u'\n', 0x0A},     {u'\r', 0x0D},     {u'@', 0x00},      {u'$', 0x02},      {u'_', 0x11},
    {u'\u00A1', 0x40}, {u'\u00A3', 0x01}, {u'\u00A4', 0x24}, {u'\u00A5', 0x03}, {u'\u00A7', 0x5F},
    {u'\u00BF', 0x60}, {u'\u00C5', 0x0E}, {u'\u00C6', 0x1C}, {u'\u00C7', 0x09}, {u'\u00C9', 0x1F},
    {u'\u00D6', 0x5C}, {u'\u00D8', 0x0B}, {u'\u00DC', 0x5E}, {u'\u00DF', 0x1E}, {u'\u00E0', 0x7F},
    {u'\u00E4', 0x7B}, {u'\u00E5', 0x0F}, {u'\u00E6', 0x1D}, {u'\u00E7', 0x09}, {u'\u00E8', 0x04},
    {u'\u00E9', 0x05}, {u'\u00EC', 0x07}, {u'\u00F1', 0x7D}, {u'\u00F2', 0x08}, {u'\u00F6', 0x7C},
    {u'\u00F8', 0x0C}, {u'\u00F9', 0x06}, {u'\u00FC', 0x7E},
    {u'\u00C0', 'A'},  {u'\u00C1', 'A'},  {u'\u00C2', 'A'},  {u'\u00C3', 'A'},  {u'\u00C8', 'E'},
    {u'\u00CA', 'E'},  {u'\u00CB', 'E'},  {u'\u00CC', 'I'},  {u'\u00CD', 'I'},  {u'\u00CE', 'I'},
    {u'\u00CF', 'I'},  {u'\u00D2', 'O'},  {u'\u00D3', 'O'},  {u'\u00D4', 'O'},  {u'\u00D5', 'O'},
    {u'\u00D9', 'U'},  {u'\u00DA', 'U'},  {u'\u00DB', 'U'},  {u'\u00DD', 'Y'},  {u'\u00E1', 'a'},
    {u'\u00E2', 'a'},  {u'\u00E3', 'a'},  {u'\u00EA', 'e'},  {u'\u00EB', 'e'},  {u'\u00ED', 'i'},
    {u'\u00EE', 'i'},  {u'\u00EF', 'i'},  {u'\u00F3', 'o'},  {u'\u00F4', 'o'},  {u'\u00F5', 'o'},
    {u'\u00FA', 'u'},  {u'\u00FB', 'u'},  {u'\u00FD', 'y'},  {u'\u00FF', 'y'},
}};

constexpr std::array<Pair, 10> kGreek{{
    {u'\u0393', 0x13}, {u'\u0394', 0x10}, {u'\u039B', 0x14}, {u'\u039E', 0x1A}, {u'\u03A0', 0x16},
    {u'\u03A3', 0x18}, {u'\u03A6', 0x12}, {u'\u03A9', 0x15}, {u'\u03B8', 0x19}, {u'\u03C8', 0x17},
}};

// The code of a character without escape, or kBlank when it has none (a blank is 0x20 too).
struct Encoding {
    std::array<std::uint8_t, 256> latin;
    // Starts from all blanks, then sets letters, digits and the listed punctuation to their own
    // value, and finally applies kLatin. Because kLatin comes last it overrides, so for example
    // '$' becomes 0x02 and a Latin capital A with accent becomes plain 'A'.
    Encoding()
    {
        latin.fill(kBlank);
        for (char16_t c = 0x20; c < 0x7F; ++c) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
                latin[c] = std::uint8_t(c);
        }
        for (char c : std::string_view(" !\"#%&'()*+,-./:;<=>?"))
            latin[std::uint8_t(c)] = std::uint8_t(c);
        for (const Pair& p : kLatin)
            latin[p.character] = p.code;
    }
};

const Encoding& encoding()
{
    // A function-local static, so the table is built once, on the first encode or check.
    static const Encoding table;
    return table;
}

// Appends the code, or the escape pair, of one character.
void encodeOne(char16_t c, std::vector<std::uint8_t>& out)
{
    // Escaped pairs must be tested first. '[' is below 256, but its Latin table entry is the
    // blank, so testing the table first would turn it into a blank.
    for (const Pair& p : kEscaped) {
        if (p.character == c) {
            out.push_back(kEscape);
            out.push_back(p.code);
            return;
        }
    }
    // Any other character below 256 takes its table entry, which is the blank when it has no
    // mapping.
    if (c < 256) {
        out.push_back(encoding().latin[c]);
        return;
    }
    for (const Pair& p : kGreek) {
        if (p.character == c) {
            out.push_back(p.code);
            return;
        }
    }
    // Characters outside all three tables, including lone UTF-16 surrogates, become a blank.
    out.push_back(kBlank);
}

char16_t decodeEscaped(std::uint8_t second)
{
    // Codes of 128 and above lie outside the 7-bit table and read as a blank.
    if (second >= 128)
        return u' ';
    for (const Pair& p : kEscaped) {
        if (p.code == second)
            return p.character;
    }
    // An unknown second code reads as its plain character. For example, escape followed by 0x41
    // decodes to 'A'.
    return kDecode[second];
}

} // namespace

bool IsGsmText(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        // nextCodePoint advances pos itself, so the loop ends once the whole text has been
        // consumed.
        const char32_t c = platform::nextCodePoint(text, pos);
        bool escaped = false;
        for (const Pair& p : kEscaped)
            escaped = escaped || p.character == c;
        bool greek = false;
        for (const Pair& p : kGreek)
            greek = greek || p.character == c;
        // The blank needs its own test because its table entry equals kBlank, the marker for "no
        // code". The c < 256 test keeps the table index in range.
        const bool own = c < 256 && (c == ' ' || encoding().latin[c] != kBlank);
        if (!escaped && !greek && !own)
            return false;
    }
    return true;
}

std::vector<std::uint8_t> GsmCodesOf(std::string_view text)
{
    std::vector<std::uint8_t> out;
    // Only a size hint: escape pairs can make the output longer than the input.
    out.reserve(text.size());
    for (char16_t c : platform::utf8ToUtf16(text))
        encodeOne(c, out);
    return out;
}

int UnicodeToGsm(const char16_t* text, int length, std::uint8_t* out, int outSize)
{
    // Each UTF-16 unit produces at most two codes, so outSize must be at least 2 * length. For
    // example, 3 characters need 6 bytes even if only 3 are written.
    if (!text || !out || length < 0 || outSize < 2 * length)
        return -1;
    std::vector<std::uint8_t> codes;
    for (int i = 0; i < length; ++i)
        encodeOne(text[i], codes);
    std::copy(codes.begin(), codes.end(), out);
    return int(codes.size());
}

int GsmToUnicode(const std::uint8_t* codes, int length, char16_t* out, int outSize)
{
    // Each code, or each escape pair, produces at most one character, so length units of output
    // are always enough.
    if (!codes || !out || length < 0 || outSize < length)
        return -1;
    int n = 0;
    for (int i = 0; i < length; ++i) {
        const std::uint8_t code = codes[i];
        if (code == kEscape) {
            // A lone escape at the end stays itself: the next part of a long message holds
            // its second code, and joining the parts mends the pair.
            out[n++] = i + 1 < length ? decodeEscaped(codes[++i]) : char16_t(kEscape);
            continue;
        }
        // Bytes of 128 and above read as a blank here as well.
        out[n++] = code < 128 ? kDecode[code] : u' ';
    }
    return n;
}

std::string TextOfGsmCodes(const std::uint8_t* codes, std::size_t length)
{
    // A buffer of length units is enough for GsmToUnicode. A negative result, for example from a
    // null codes pointer, leaves an empty string.
    std::u16string text(length, u'\0');
    const int n = GsmToUnicode(codes, int(length), text.data(), int(text.size()));
    text.resize(n < 0 ? 0 : std::size_t(n));
    return platform::utf16ToUtf8(text);
}
