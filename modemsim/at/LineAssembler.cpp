/*
 * Builds lines from host bytes, keeping the partial line and its overflow and text-mode flags
 * across feed calls, so one line may span several calls; each finished line resets that state.
 */
#include "modemsim/at/LineAssembler.h"

namespace modemsim {

std::vector<ReceivedLine> LineAssembler::feed(std::string_view bytes)
{
    std::vector<ReceivedLine> lines;
    for (char c : bytes) {
        // Ends a text; clear also leaves text mode, so each text needs its own expectText.
        if (m_text && (c == '\x1A' || c == '\x1B')) {
            const auto kind = c == '\x1A' ? ReceivedLine::Kind::Text : ReceivedLine::Kind::CancelledText;
            lines.push_back({m_current, m_overflow, kind});
            clear();
        } else if (m_text && (c == '\r' || c == '\n')) {
            continue;
        } else if (c == '\r') {
            lines.push_back({m_current, m_overflow});
            clear();
        } else if (c == '\b') {
            if (!m_current.empty())
                m_current.pop_back();
        } else if (static_cast<unsigned char>(c) < 0x20) {
            continue;
        } else if (m_current.size() < kMaxLine) {
            m_current.push_back(c);
        } else {
            // Further characters are dropped, but the line still ends normally, flagged.
            m_overflow = true;
        }
    }
    return lines;
}

void LineAssembler::clear()
{
    m_current.clear();
    m_overflow = false;
    m_text = false;
}

} // namespace modemsim
