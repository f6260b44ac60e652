#include "devengine/at/UssdParsers.h"

#include "devengine/at/AtFields.h"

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
        const std::size_t close = rest.rfind('"');
        if (close == std::string_view::npos) {
            answer.text = std::string(rest);
            return;
        }
        answer.text = std::string(rest.substr(0, close));
        std::string_view tail = trimmed(rest.substr(close + 1));
        if (!tail.empty() && tail.front() == ',') {
            if (auto dcs = toInteger(trimmed(tail.substr(1))); dcs && *dcs >= 0 && *dcs <= 255)
                answer.dcs = int(*dcs);
        }
        return;
    }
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

} // namespace

ParseResult<UssdAnswer> parseCusdResponse(std::string_view line)
{
    const auto body = afterPrefix(line, "+CUSD:");
    if (!body)
        return ParseResult<UssdAnswer>::failure("not +CUSD");
    const std::string_view text = trimmed(*body);
    const std::size_t comma = text.find(',');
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
    for (unsigned char c : utf8) {
        hex += "00";
        hex += kHexDigits[c >> 4];
        hex += kHexDigits[c & 0x0F];
    }
    return hex;
}

} // namespace devengine::at
