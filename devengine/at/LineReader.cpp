/*
 * Cuts raw modem bytes into line, prompt and overflow events, keeping an unfinished line in
 * m_partial between feed calls. feed filters bytes and bounds length, and endLine emits or drops
 * the buffered line at each CR or LF. reset has to be called whenever the byte stream starts over.
 */
#include "devengine/at/LineReader.h"

namespace devengine::at {

// A limit of zero is raised to one, so an over-long line still keeps its first byte as the
// Overflow text.
LineReader::LineReader(std::size_t maxLine) : m_maxLine(maxLine == 0 ? 1 : maxLine)
{
    m_partial.reserve(128);
}

void LineReader::feed(std::string_view bytes, bool promptExpected, std::vector<ReaderEvent>& out)
{
    for (char ch : bytes) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '\r' || c == '\n') {
            endLine(out);
            continue;
        }
        if (c < 0x20 && c != '\t')
            continue;
        if (c == 0x7F)
            continue;
        // Bytes past the limit are dropped, but the line is still tracked until its terminator
        // ends it as one Overflow event.
        if (m_partial.size() >= m_maxLine) {
            m_overflowed = true;
            continue;
        }
        m_partial.push_back(ch);
    }
    // The prompt is checked only after the whole chunk, because it arrives with no line ending and
    // would otherwise sit in m_partial.
    if (promptExpected && !m_overflowed && (m_partial == "> " || m_partial == ">")) {
        out.push_back({ReaderEvent::Kind::Prompt, {}});
        m_partial.clear();
    }
}

void LineReader::reset()
{
    m_partial.clear();
    m_overflowed = false;
}

void LineReader::endLine(std::vector<ReaderEvent>& out)
{
    if (m_overflowed) {
        out.push_back({ReaderEvent::Kind::Overflow, std::move(m_partial)});
    } else {
        // Trailing spaces and tabs are cut; a line of only blanks gives npos and produces no
        // event.
        std::size_t end = m_partial.find_last_not_of(" \t");
        if (end != std::string::npos) {
            m_partial.resize(end + 1);
            out.push_back({ReaderEvent::Kind::Line, std::move(m_partial)});
        }
    }
    m_partial.clear();
    m_overflowed = false;
}

} // namespace devengine::at
