#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The longest prefix of text that fits in maxBytes bytes without splitting a UTF-8 character.
// Bytes that are not valid UTF-8 count as characters of their own.
std::size_t utf8PrefixLength(std::string_view text, std::size_t maxBytes);

// text cut to at most maxBytes bytes at a character boundary.
std::string truncateUtf8(std::string_view text, std::size_t maxBytes);

} // namespace platform
