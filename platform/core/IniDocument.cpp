/*
 * Parses ini text into one record per line, keeping each line's raw bytes and its own break so
 * text() puts unchanged lines back exactly. parseLine marks each record as a section header, a key
 * line or anything else (blank, comment, malformed), and only the first two take part in lookups.
 * setValue rewrites, inserts or appends records, using the break style the constructor picked for
 * lines it adds.
 */
#include "platform/core/IniDocument.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::string_view kBlanks = " \t\r";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string_view trim(std::string_view s)
{
    const auto begin = s.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos)
        return {};
    const auto end = s.find_last_not_of(kBlanks);
    return s.substr(begin, end - begin + 1);
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

bool hasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

IniDocument::IniDocument(std::string_view content)
{
    std::size_t pos = 0;
    bool crlfSeen = false;
    bool breakSeen = false;
    // Empty content gives no lines; a final "\n" ends the last line instead of starting an empty
    // one, so "a=1\n" yields one line with break "\n", and "a=1" one with break "".
    while (pos < content.size()) {
        const std::size_t nl = content.find('\n', pos);
        std::string_view raw = content.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        std::string lineBreak;
        if (nl != std::string_view::npos) {
            const bool crlf = !raw.empty() && raw.back() == '\r';
            if (crlf)
                raw.remove_suffix(1);
            lineBreak = crlf ? "\r\n" : "\n";
            // Only the first break sets the style for added lines: "a\r\nb\n" gives "\r\n".
            if (!breakSeen)
                crlfSeen = crlf;
            breakSeen = true;
        }
        m_lines.push_back(parseLine(std::string(raw), std::move(lineBreak), m_lines.empty()));
        pos = nl == std::string_view::npos ? content.size() : nl + 1;
    }
    if (crlfSeen)
        m_lineBreak = "\r\n";
}

IniDocument::Line IniDocument::parseLine(std::string raw, std::string lineBreak, bool first)
{
    Line line;
    line.raw = std::move(raw);
    line.lineBreak = std::move(lineBreak);
    std::string_view body = line.raw;
    // The byte order mark is skipped only for classifying; raw keeps it, so text() writes it back.
    if (first && body.starts_with(kUtf8Bom))
        body.remove_prefix(kUtf8Bom.size());
    body = trim(body);
    if (body.empty() || body.front() == ';' || body.front() == '#')
        return line;
    if (body.front() == '[') {
        // "[ Main ] extra" names section "Main" and ignores anything after ']'; "[Main" without a
        // close counts as an ordinary line.
        const auto close = body.find(']');
        if (close != std::string_view::npos) {
            line.kind = Kind::Section;
            line.name = trim(body.substr(1, close - 1));
        }
        return line;
    }
    // The first '=' splits the line: "a = b = c" gives key "a" and value "b = c".
    const auto eq = body.find('=');
    if (eq == std::string_view::npos)
        return line;
    line.kind = Kind::Key;
    line.name = trim(body.substr(0, eq));
    line.value = trim(body.substr(eq + 1));
    return line;
}

std::size_t IniDocument::findKey(std::string_view section, std::string_view key) const
{
    bool inSection = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        // Every header whose name matches turns matching back on, and key lines before the first
        // header are never found; the first hit in file order is returned.
        if (line.kind == Kind::Section)
            inSection = equalsNoCase(line.name, section);
        else if (inSection && line.kind == Kind::Key && equalsNoCase(line.name, key))
            return i;
    }
    return std::string::npos;
}

std::size_t IniDocument::findSection(std::string_view section) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Kind::Section && equalsNoCase(m_lines[i].name, section))
            return i;
    return std::string::npos;
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const
{
    const std::size_t i = findKey(trim(section), trim(key));
    if (i == std::string::npos)
        return std::nullopt;
    return m_lines[i].value;
}

IniDocument::Line IniDocument::keyLine(std::string_view key, std::string_view value) const
{
    std::string raw = std::string(key) + "=" + std::string(value);
    return parseLine(std::move(raw), m_lineBreak, false);
}

bool IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    section = trim(section);
    key = trim(key);
    // Each refused input would read back differently: a key starting with '[' would become a
    // section, one starting with ';' or '#' a comment, '=' in a key would move the split, and ']'
    // in a section would cut its name.
    if (section.empty() || key.empty() || hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)
        || section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos
        || key.front() == '[' || key.front() == ';' || key.front() == '#')
        return false;

    const std::size_t existing = findKey(section, key);
    if (existing != std::string::npos) {
        Line& line = m_lines[existing];
        // Rebuilt from the stored name, so the file's spelling of the key survives ("Volume" stays
        // when the caller passes "volume"); the old line's break is kept.
        Line replaced = keyLine(line.name, value);
        replaced.lineBreak = line.lineBreak;
        line = std::move(replaced);
        return true;
    }

    // Without a break, the last line would run into whatever is added after it.
    if (!m_lines.empty() && m_lines.back().lineBreak.empty())
        m_lines.back().lineBreak = m_lineBreak;

    const std::size_t header = findSection(section);
    if (header != std::string::npos) {
        // The new key goes after the section's last key line, or straight after the header when it
        // has none, so trailing blank or comment lines stay before the next section.
        std::size_t insertAt = header + 1;
        for (std::size_t i = header + 1; i < m_lines.size() && m_lines[i].kind != Kind::Section; ++i)
            if (m_lines[i].kind == Kind::Key)
                insertAt = i + 1;
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), keyLine(key, value));
        return true;
    }

    // One blank line separates the new section from the text before it, unless the file is empty
    // or already ends blank.
    if (!m_lines.empty() && !trim(m_lines.back().raw).empty())
        m_lines.push_back(parseLine("", m_lineBreak, false));
    m_lines.push_back(parseLine("[" + std::string(section) + "]", m_lineBreak, false));
    m_lines.push_back(keyLine(key, value));
    return true;
}

std::string IniDocument::text() const
{
    std::string out;
    for (const Line& line : m_lines)
        out += line.raw + line.lineBreak;
    return out;
}

} // namespace platform
