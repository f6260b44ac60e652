#pragma once

#include <string>
#include <string_view>

namespace platform {

// Conversions between UTF-8 (the program's text) and UTF-16. Both are lenient: a byte sequence
// that is not UTF-8, and a surrogate without its partner, become U+FFFD, so untrusted text
// never stops a conversion.
void appendUtf8(std::string& out, char32_t codePoint);
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

// Reads the code point at text[pos] and advances pos past it (U+FFFD for a bad sequence,
// which is skipped one byte at a time).
char32_t nextCodePoint(std::string_view text, std::size_t& pos);

} // namespace platform
