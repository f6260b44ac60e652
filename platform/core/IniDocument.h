#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The lines of one ini file, read and changed the way the Windows profile calls do: sections and
// keys match without regard to ASCII case, blanks around names and values do not count, the first
// of duplicate keys (and of duplicate sections) wins. Every line the caller does not change is
// kept byte for byte, line endings included.
class IniDocument {
public:
    explicit IniDocument(std::string_view content = {});

    // The value of key in section, blanks trimmed and quotes kept; nullopt when absent.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Sets key in section, adding the key or the section where missing. Refuses (false) names and
    // values that could not be read back as written: line breaks, '=' in a key, ']' in a section,
    // or an empty name.
    bool setValue(std::string_view section, std::string_view key, std::string_view value);

    std::string text() const;

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        std::string raw;        // the line as it stands, without its line break
        std::string lineBreak;  // "\r\n", "\n", or "" for a last line without one
        Kind kind = Kind::Other;
        std::string name;       // section or key name, trimmed
        std::string value;      // key value, trimmed
    };

    static Line parseLine(std::string raw, std::string lineBreak, bool first);
    // Index of the first line of key within a section named section, or npos.
    std::size_t findKey(std::string_view section, std::string_view key) const;
    std::size_t findSection(std::string_view section) const;
    Line keyLine(std::string_view key, std::string_view value) const;

    std::vector<Line> m_lines;
    std::string m_lineBreak = "\n"; // the file's own style, used for lines we add
};

} // namespace platform
