#pragma once

#include <string>

namespace modemsim {

// The card's output with each "\r\n" written as "|", so expected answers fit on one line.
inline std::string unframe(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            out += '|';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace modemsim
