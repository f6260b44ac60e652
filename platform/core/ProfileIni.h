#pragma once

#include <cstddef>
#include <string>

// The private-profile calls over ini files, with the Windows semantics: sections and keys match
// without regard to case, blanks around '=' do not count, CRLF and LF files read alike, the first
// of duplicate keys wins, a value in matching single or double quotes loses them.
namespace platform {

// The integer of key: a missing key or an empty value gives defaultValue; otherwise the leading
// number of the value (optional sign, decimal or 0x/0o/0b prefixed digits), 0 when it has none.
int GetPrivateProfileInt(const std::string& section, const std::string& key, int defaultValue,
                         const std::string& path);

// The text of key, or defaultValue (trailing blanks removed) when the key or file is missing;
// at most bufferSize - 1 bytes, never ending inside a UTF-8 character.
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, std::size_t bufferSize,
                                    const std::string& path);

// Sets key in section, creating the file and the section where needed and keeping every other
// line as it was. The file is replaced through a temporary file and a rename, so a failure leaves
// the old file whole. False when the file cannot be written or a name or value holds a line
// break (which would corrupt the file).
bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& path);

} // namespace platform
