/*
 * Translates between Unicode text and GSM 7-bit codes held one per byte. The 128-entry basic table
 * is indexed by code, and a short extension table is reached through the escape code. Decoding
 * walks the septets and looks up an escaped code in the extension table, falling back to the basic
 * character. Encoding tries the basic table first, then the extension table, and gives up at the
 * first character neither holds.
 */
#include "devengine/sms/GsmCharset.h"

#include "platform/core/Utf.h"

#include <array>

namespace devengine::sms {
namespace {

// Indexed by code 0..127; the encoder skips the slot at kGsmEscape, so no character encodes as a
// bare escape.
constexpr std::array<char16_t, 128> kBasic{
    u'@',    u'\u00A3', u'$',     u'\u00A5', u'\u00E8', u'\u00E9', u'\u00F9', u'\u00EC',
    u'\u00F2', u'\u00C7', u'\n',  u'\u00D8', u'\u00F8', u'\r',     u'\u00C5', u'\u00E5',
    u'\u0394', u'_',    u'\u03A6', u'\u0393', u'\u039B', u'\u03A9', u'\u03A0', u'\u03A8',
    u'\u03A3', u'\u0398', u'\u039E', u'\u00A0', u'\u00C6', u'\u00E6', u'\u00DF', u'\u00C9',
    u' ',    u'!',    u'"',    u'#',    u'\u00A4', u'%',    u'&',    u'\'',
    u'(',    u')',    u'*',    u'+',    u',',    u'-',    u'.',    u'/',
    u'0',    u'1',    u'2',    u'3',    u'4',    u'5',    u'6',    u'7',
    u'8',    u'9',    u':',    u';',    u'<',    u'=',    u'>',    u'?',
    u'\u00A1', u'A',  u'B',    u'C',    u'D',    u'E',    u'F',    u'G',
    u'H',    u'I',    u'J',    u'K',    u'L',    u'M',    u'N',    u'O',
    u'P',    u'Q',    u'R',    u'S',    u'T',    u'U',    u'V',    u'W',
    u'X',    u'Y',    u'Z',    u'\u00C4', u'\u00D6', u'\u00D1', u'\u00DC', u'\u00A7',
    u'\u00BF', u'a',  u'b',    u'c',    u'd',    u'e',    u'f',    u'g',
    u'h',    u'i',    u'j',    u'k',    u'l',    u'm',    u'n',    u'o',
    u'p',    u'q',    u'r',    u's',    u't',    u'u',    u'v',    u'w',
    u'x',    u'y',    u'z',    u'\u00E4', u'\u00F6', u'\u00F1', u'\u00FC', u'\u00E0',
};

struct Extension {
    std::uint8_t code;
    char16_t character;
};

constexpr std::array<Extension, 10> kExtension{{
    {0x0A, u'\f'}, {0x14, u'^'}, {0x28, u'{'}, {0x29, u'}'}, {0x2F, u'\\'},
    {0x3C, u'['},  {0x3D, u'~'}, {0x3E, u']'}, {0x40, u'|'}, {0x65, u'\u20AC'},
}};

} // namespace

char16_t gsmBasicCharacter(std::uint8_t code)
{
    // The mask makes any byte a valid index: 0x80 reads as 0x00.
    return kBasic[code & 0x7F];
}

char16_t gsmExtensionCharacter(std::uint8_t code)
{
    for (const Extension& e : kExtension) {
        if (e.code == code)
            return e.character;
    }
    return 0;
}

std::string gsmSeptetsToUtf8(const std::vector<std::uint8_t>& septets)
{
    std::string out;
    out.reserve(septets.size());
    for (std::size_t i = 0; i < septets.size(); ++i) {
        const std::uint8_t code = septets[i] & 0x7F;
        if (code != kGsmEscape) {
            platform::appendUtf8(out, kBasic[code]);
            continue;
        }
        if (i + 1 == septets.size()) {
            // Kept as the escape itself: a long message may be cut between the escape and its
            // character, and whoever joins the parts mends the seam.
            out.push_back('\x1B');
            break;
        }
        // Consumes the escaped code: 1B 65 gives one extension character, and 1B 41, whose code
        // has none, gives the basic 'A'.
        const std::uint8_t next = septets[++i] & 0x7F;
        const char16_t extended = gsmExtensionCharacter(next);
        platform::appendUtf8(out, extended ? extended : kBasic[next]);
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> utf8ToGsmSeptets(std::string_view text)
{
    std::vector<std::uint8_t> out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = platform::nextCodePoint(text, pos);
        bool found = false;
        // Basic codes are tried before extension ones, so a character gets one septet whenever the
        // basic table has it.
        for (std::size_t code = 0; code < kBasic.size() && !found; ++code) {
            if (code != kGsmEscape && kBasic[code] == cp) {
                out.push_back(std::uint8_t(code));
                found = true;
            }
        }
        for (std::size_t k = 0; k < kExtension.size() && !found; ++k) {
            if (kExtension[k].character == cp) {
                out.push_back(kGsmEscape);
                out.push_back(kExtension[k].code);
                found = true;
            }
        }
        // One unmappable character fails the whole text; empty text gives an empty vector, not
        // nullopt.
        if (!found)
            return std::nullopt;
    }
    return out;
}

} // namespace devengine::sms
