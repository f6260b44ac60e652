#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devengine::sms {

// The GSM 7-bit default alphabet and its extension table (3GPP TS 23.038), one septet per
// byte (unpacked). The escape code 0x1B announces an extension character.
constexpr std::uint8_t kGsmEscape = 0x1B;

// The character of a code (0..127) in the default alphabet, and the one an escape before it
// selects in the extension table (0 when the table has none).
char16_t gsmBasicCharacter(std::uint8_t code);
char16_t gsmExtensionCharacter(std::uint8_t code);

// Septets to UTF-8. An escape followed by a code without extension character gives that code's
// basic character (as 23.038 asks); a trailing lone escape stays U+001B.
std::string gsmSeptetsToUtf8(const std::vector<std::uint8_t>& septets);

// UTF-8 to septets (extension characters as two); nullopt when a character has no code.
std::optional<std::vector<std::uint8_t>> utf8ToGsmSeptets(std::string_view text);

} // namespace devengine::sms
