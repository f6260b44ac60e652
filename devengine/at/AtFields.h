#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devengine::at {

// One comma-separated field of an information line, as the modem wrote it.
struct AtField {
    std::string text;     // without surrounding quotes
    bool quoted = false;
};

// Splits the text after an information line's prefix into fields at top-level commas.
// Quotes group (a comma inside quotes stays in the field), parentheses nest; spaces around
// fields are dropped. An unterminated quote is an error (nullopt).
std::optional<std::vector<AtField>> splitFields(std::string_view text);

// Returns the text after `prefix` (e.g. "+CSQ:") with leading spaces removed, or nullopt when
// the line does not start with it. The prefix is compared case-sensitively, as modems send it.
std::optional<std::string_view> afterPrefix(std::string_view line, std::string_view prefix);

// Decimal integer of a whole field (optional sign); nullopt on anything else or overflow.
std::optional<long> toInteger(std::string_view text);

// Hexadecimal integer of a whole field (optional "0x"); nullopt on anything else.
std::optional<long> toHexInteger(std::string_view text);

} // namespace devengine::at
