#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace modemsim {

bool equalsIgnoringCase(std::string_view a, std::string_view b);
// A whole decimal number, or nothing.
std::optional<int> parseInt(std::string_view text);
std::string quoted(std::string_view text);

} // namespace modemsim
