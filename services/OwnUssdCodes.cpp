/*
 * Keeps up to eight user-named USSD codes in an ini section, as numbered name and code keys plus a
 * count. Load rebuilds the list in memory from the file. Add and Remove work on a copy, save the
 * whole copy, and replace the list in memory only after the save succeeds.
 */
#include "services/OwnUssdCodes.h"

#include "platform/core/ProfileIni.h"

#include <utility>

namespace {

const std::string kSection = "my service codes";

std::string Key(const char* prefix, std::size_t index)
{
    // Keys are one-based: index 0 gives "name1" and "code1".
    return prefix + std::to_string(index + 1);
}

} // namespace

OwnUssdCodes::OwnUssdCodes(std::string iniPath)
    : m_path(std::move(iniPath))
{
}

bool OwnUssdCodes::IsValidName(const QString& name)
{
    return !name.trimmed().isEmpty() && name.size() <= kMaxNameLength && !name.contains(QLatin1Char('\n'))
           && !name.contains(QLatin1Char('\r'));
}

bool OwnUssdCodes::IsValidCode(const QString& code)
{
    if (code.isEmpty() || code.size() > kMaxCodeLength)
        return false;
    for (QChar c : code) {
        if (!c.isDigit() && c != QLatin1Char('*') && c != QLatin1Char('#') && c != QLatin1Char('+'))
            return false;
        // QChar::isDigit also accepts digits from other scripts, so this check narrows them to
        // ASCII 0-9.
        if (c.unicode() > 0x7F)
            return false;
    }
    return true;
}

void OwnUssdCodes::Load()
{
    m_codes.clear();
    const int count = platform::GetPrivateProfileInt(kSection, "count", 0, m_path);
    // Stops once kMaxCodes entries are kept; an entry that fails validation is skipped but still
    // uses up its number.
    for (int i = 0; i < count && m_codes.size() < kMaxCodes; ++i) {
        const auto index = std::size_t(i);
        Code code{QString::fromStdString(platform::GetPrivateProfileString(kSection, Key("name", index), "", 256, m_path)),
                  QString::fromStdString(platform::GetPrivateProfileString(kSection, Key("code", index), "", 256, m_path))};
        if (IsValidName(code.name) && IsValidCode(code.code))
            m_codes.push_back(code);
    }
}

bool OwnUssdCodes::Save(const std::vector<Code>& codes) const
{
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (!platform::WritePrivateProfileString(kSection, Key("name", i), codes[i].name.toStdString(), m_path)
            || !platform::WritePrivateProfileString(kSection, Key("code", i), codes[i].code.toStdString(), m_path))
            return false;
    }
    // The count is written last. Keys beyond it, such as the old last entry after a Remove, stay
    // in the file, but Load never reads them.
    return platform::WritePrivateProfileString(kSection, "count", std::to_string(codes.size()), m_path);
}

bool OwnUssdCodes::Add(const Code& code)
{
    if (m_codes.size() >= kMaxCodes || !IsValidName(code.name) || !IsValidCode(code.code))
        return false;
    std::vector<Code> codes = m_codes;
    // The name is stored trimmed; the code is kept as given.
    codes.push_back({code.name.trimmed(), code.code});
    if (!Save(codes))
        return false;
    m_codes = std::move(codes);
    return true;
}

bool OwnUssdCodes::Remove(std::size_t index)
{
    if (index >= m_codes.size())
        return false;
    std::vector<Code> codes = m_codes;
    codes.erase(codes.begin() + std::ptrdiff_t(index));
    if (!Save(codes))
        return false;
    m_codes = std::move(codes);
    return true;
}
