#pragma once

#include <string>
#include <string_view>

// The reader's name label: the name when it has at most 20 bytes, else its first 17 bytes,
// never half a character, followed by "...".
std::string ShortName(std::string_view name);
// The reader's number label: the number when it has at most 20 characters, else its first 17
// characters followed by "...".
std::string ShortNumber(std::string_view number);
