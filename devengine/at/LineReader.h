#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace devengine::at {

// What the line reader found in the byte stream.
struct ReaderEvent {
    enum class Kind {
        Line,      // a complete, non-empty line without its terminator
        Prompt,    // the "> " that asks for the text of a message
        Overflow,  // a line longer than the limit ended; text holds its first bytes
    };
    Kind kind;
    std::string text;

    bool operator==(const ReaderEvent&) const = default;
};

// Owns the partial line between reads: cuts the modem's byte stream into lines at CR, LF or
// any mix of them, drops empty lines, NUL and other control bytes, and bounds line length.
class LineReader {
public:
    static constexpr std::size_t kDefaultMaxLine = 4096;

    explicit LineReader(std::size_t maxLine = kDefaultMaxLine);

    // Appends what bytes completes to out. With promptExpected, a pending "> " that ends the
    // bytes fed so far is reported as a prompt.
    void feed(std::string_view bytes, bool promptExpected, std::vector<ReaderEvent>& out);

    // Forgets a partial line (after the port was reopened).
    void reset();

private:
    void endLine(std::vector<ReaderEvent>& out);

    std::size_t m_maxLine;
    std::string m_partial;
    bool m_overflowed = false;
};

} // namespace devengine::at
