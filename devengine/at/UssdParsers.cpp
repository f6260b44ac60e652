/*
 * Reads +CUSD answers and converts USSD strings between UTF-8, UCS2 hex and packed GSM 7-bit hex.
 * parseCusdResponse takes the <m> before the first comma and hands the rest to readTextAndScheme.
 * ussdAlphabet then tells from the <dcs> how the text is written. On the sending side,
 * encodeUssdRequest or encodePackedUssd prepare the request text, and the packed forms go through
 * the septet helpers of the SMS code.
 */
#include "devengine/at/UssdParsers.h"

#include "devengine/at/AtFields.h"
#include "devengine/sms/GsmCharset.h"
#include "devengine/sms/SeptetPacking.h"

#include <cctype>

namespace devengine::at {
namespace {

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Splits "<str>,<dcs>" where <str> may itself hold commas and quotes: the <dcs> is the field
// after the last comma that follows the text's closing quote.
void readTextAndScheme(std::string_view rest, UssdAnswer& answer)
{
    rest = trimmed(rest);
    if (!rest.empty() && rest.front() == '"') {
        rest.remove_prefix(1);
        // The last quote on the line closes the text, so inner quotes and commas are kept: for
        // "a,"b"",15 the text is a,"b" and the dcs is 15.
        const std::size_t close = rest.rfind('"');
        // Without a closing quote, everything after the opening quote is the text and the dcs
        // stays at its default.
        if (close == std::string_view::npos) {
            answer.text = std::string(rest);
            return;
        }
        answer.text = std::string(rest.substr(0, close));
        std::string_view tail = trimmed(rest.substr(close + 1));
        // A dcs is read only from a comma directly after the closing quote and only within 0..255;
        // otherwise the default remains.
        if (!tail.empty() && tail.front() == ',') {
            if (auto dcs = toInteger(trimmed(tail.substr(1))); dcs && *dcs >= 0 && *dcs <= 255)
                answer.dcs = int(*dcs);
        }
        return;
    }
    // For unquoted text, the field after the last comma is the dcs only when it is an integer in
    // 0..255; otherwise the commas belong to the text.
    const std::size_t comma = rest.rfind(',');
    if (comma != std::string_view::npos) {
        if (auto dcs = toInteger(trimmed(rest.substr(comma + 1))); dcs && *dcs >= 0 && *dcs <= 255) {
            answer.dcs = int(*dcs);
            rest = trimmed(rest.substr(0, comma));
        }
    }
    answer.text = std::string(rest);
}

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr std::uint8_t kCarriageReturn = 0x0D;

std::optional<std::vector<std::uint8_t>> octetsOfHex(std::string_view hex)
{
    // Empty or odd-length hex fails, so a lone digit never becomes half an octet.
    if (hex.empty() || hex.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> octets;
    octets.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexDigitValue(hex[i]);
        const int low = hexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        octets.push_back(std::uint8_t(high << 4 | low));
    }
    return octets;
}

} // namespace

ParseResult<UssdAnswer> parseCusdResponse(std::string_view line)
{
    const auto body = afterPrefix(line, "+CUSD:");
    if (!body)
        return ParseResult<UssdAnswer>::failure("not +CUSD");
    const std::string_view text = trimmed(*body);
    const std::size_t comma = text.find(',');
    // With no comma, substr takes the whole text as <m>, so "+CUSD: 2" is a bare result with empty
    // text.
    const auto result = toInteger(trimmed(text.substr(0, comma)));
    if (!result || *result < 0 || *result > 255)
        return ParseResult<UssdAnswer>::failure("no <m>");
    UssdAnswer answer;
    answer.result = int(*result);
    if (comma != std::string_view::npos)
        readTextAndScheme(text.substr(comma + 1), answer);
    return answer;
}

UssdAlphabet ussdAlphabet(int dcs)
{
    // The high nibble is the coding group. 0x0F is group 0 and reads as GSM 7-bit. 0x11 reads as
    // UCS2. 0x48 reads as UCS2 because bits 3..2 are 2. 0xF4 reads as 8-bit. Unlisted groups fall
    // back to GSM 7-bit.
    const int group = (dcs >> 4) & 0x0F;
    const int detail = dcs & 0x0F;
    switch (group) {
    case 1: return detail == 1 ? UssdAlphabet::Ucs2 : UssdAlphabet::Gsm7;
    case 4: case 5: case 6: case 7:
    case 9: {
        const int alphabet = (detail >> 2) & 0x03;
        return alphabet == 2 ? UssdAlphabet::Ucs2 : alphabet == 1 ? UssdAlphabet::EightBit : UssdAlphabet::Gsm7;
    }
    case 15: return (detail & 0x04) ? UssdAlphabet::EightBit : UssdAlphabet::Gsm7;
    default: return UssdAlphabet::Gsm7;
    }
}

std::string upperCaseAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string encodeUssdRequest(std::string_view utf8, Charset charset)
{
    if (charset != Charset::Ucs2)
        return std::string(utf8);
    // A USSD code is ASCII; anything beyond it has been refused before.
    std::string hex;
    // Each byte becomes one unit 00XX, so *100# turns into 002A0031003000300023.
    for (unsigned char c : utf8) {
        hex += "00";
        hex += kHexDigits[c >> 4];
        hex += kHexDigits[c & 0x0F];
    }
    return hex;
}

std::optional<std::string> encodePackedUssd(std::string_view utf8)
{
    auto septets = sms::utf8ToGsmSeptets(utf8);
    if (!septets || septets->empty())
        return std::nullopt;
    // Seven zero bits would read as a trailing '@'.
    if (septets->size() % 8 == 7)
        septets->push_back(kCarriageReturn);
    std::vector<std::uint8_t> octets;
    sms::packSeptets(octets, 0, *septets);
    std::string hex;
    for (std::uint8_t octet : octets) {
        hex += kHexDigits[octet >> 4];
        hex += kHexDigits[octet & 0x0F];
    }
    return hex;
}

std::optional<std::string> decodePackedUssd(std::string_view hex)
{
    const auto octets = octetsOfHex(hex);
    if (!octets)
        return std::nullopt;
    std::vector<std::uint8_t> septets =
        sms::unpackSeptets(octets->data(), octets->size(), sms::septetsForOctets(octets->size()));
    // Whole octets hold one septet more than was sent when the last seven bits are padding.
    if (octets->size() % 7 == 0 && !septets.empty() && (septets.back() == kCarriageReturn || septets.back() == 0))
        septets.pop_back();
    return sms::gsmSeptetsToUtf8(septets);
}

bool looksLikePackedUssd(std::string_view text)
{
    // Fewer than eight characters (four octets) never count. At least one digit must have a value
    // of 10 or more, so all-decimal strings such as 1234567890 stay plain text.
    if (text.size() < 8)
        return false;
    bool letter = false;
    for (char c : text)
        letter = letter || (hexDigitValue(c) >= 10);
    return letter && octetsOfHex(text).has_value();
}

} // namespace devengine::at
