#pragma once

#include <cstddef>
#include <string_view>

namespace devengine {

// Zero-fills width bytes at dest and copies text into them, at most width - 1 bytes and never
// half a UTF-8 character, so the field always ends with a zero.
void copyBounded(char* dest, std::size_t width, std::string_view text);

// A PIN or PUK as the SIM takes it: minLength to maxLength decimal digits.
bool isSimCode(const char* text, std::size_t minLength, std::size_t maxLength);

// Text that may stand inside a quoted AT parameter: printable ASCII without '"' and '\\',
// at most maxLength bytes.
bool isSafeQuotedText(std::string_view text, std::size_t maxLength);

// A phone number of "+0123456789" only, '+' first if at all, 1 to maxLength characters.
bool isDialledNumber(std::string_view text, std::size_t maxLength);

} // namespace devengine
