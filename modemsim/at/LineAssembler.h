#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

// A command line as the card received it; `overflow` when it was longer than the card takes.
struct ReceivedLine {
    enum class Kind { Command, Text, CancelledText };
    std::string text;
    bool overflow = false;
    Kind kind = Kind::Command;
};

// Collects the bytes the host sends into command lines ended by CR. LF and other control
// characters are dropped, backspace removes the last character, and a line longer than the
// limit is cut short and marked. After a prompt it collects a text instead, ended by Ctrl-Z
// (sent) or ESC (cancelled).
class LineAssembler {
public:
    static constexpr std::size_t kMaxLine = 2048;

    std::vector<ReceivedLine> feed(std::string_view bytes);
    void clear();
    void expectText() { m_text = true; }

private:
    std::string m_current;
    bool m_overflow = false;
    bool m_text = false;
};

} // namespace modemsim
