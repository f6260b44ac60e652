#pragma once

#include <QString>

#include <string>
#include <vector>

// The user's own service codes (a name and a USSD code each), kept in a short list in an ini
// file's section "my service codes".
class OwnUssdCodes {
public:
    static constexpr std::size_t kMaxCodes = 8;
    static constexpr int kMaxNameLength = 24;
    static constexpr int kMaxCodeLength = 133;

    struct Code {
        QString name;
        QString code;
        bool operator==(const Code&) const = default;
    };

    explicit OwnUssdCodes(std::string iniPath);

    // Reads the list; entries that are not valid codes are left out.
    void Load();
    const std::vector<Code>& Codes() const { return m_codes; }

    // Adds a code at the end and saves the list; false (and nothing changed) when the list is
    // full, the name or code is not valid, or the file cannot be written.
    bool Add(const Code& code);
    // Removes the code at index and saves; false when there is none or the file cannot be written.
    bool Remove(std::size_t index);

    // A name of 1 to 24 characters without line breaks.
    static bool IsValidName(const QString& name);
    // A USSD code: 1 to 133 characters of 0-9, '*', '#' and '+'.
    static bool IsValidCode(const QString& code);

private:
    bool Save(const std::vector<Code>& codes) const;

    std::string m_path;
    std::vector<Code> m_codes;
};
