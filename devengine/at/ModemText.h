#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace devengine::at {

// The character set the modem uses for texts in answers (+CSCS).
enum class Charset { Ira, Gsm, Ucs2 };

// The value of one hex digit, or -1.
int hexDigitValue(char c);

// Decodes UCS2 as the modem writes it (four hex digits per UTF-16 unit) into UTF-8; nullopt
// when the text is not well-formed UCS2 hex.
std::optional<std::string> decodeUcs2Hex(std::string_view hex);

// UTF-8 as UCS2 hex for the modem: four upper-case hex digits per UTF-16 unit.
std::string encodeUcs2Hex(std::string_view utf8);

// Reads GSM 7-bit default alphabet text (3GPP TS 23.038, one character per byte, 0x1B escaping
// into the extension table) into UTF-8; nullopt when a byte lies outside the alphabet.
std::optional<std::string> decodeGsmText(std::string_view text);

// A text of an answer in UTF-8: UCS2 hex or GSM text decoded when that is the modem's set and
// the text reads as such, otherwise the bytes as they came.
std::string decodeModemText(std::string_view text, Charset charset);

// The charset named by +CSCS ("IRA", "GSM", "UCS2"); nullopt for others.
std::optional<Charset> charsetFromName(std::string_view name);

} // namespace devengine::at
