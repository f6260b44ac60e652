#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

// A command line as the card received it; `overflow` when it was longer than the card takes.
struct ReceivedLine {
    std::string text;
    bool overflow = false;
};

// Collects the bytes the host sends into command lines ended by CR. LF and other control
// characters are dropped, backspace removes the last character, and a line longer than the
// limit is cut short and marked.
class LineAssembler {
public:
    static constexpr std::size_t kMaxLine = 2048;

    std::vector<ReceivedLine> feed(std::string_view bytes);
    void clear();

private:
    std::string m_current;
    bool m_overflow = false;
};

} // namespace modemsim
