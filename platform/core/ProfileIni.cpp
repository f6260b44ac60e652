/*
 * Implements the private-profile calls by reading the whole ini file, handing it to IniDocument
 * for a lookup or a change, and replacing the file through writeFileAtomically. One mutex covers
 * every read and each whole read-modify-write in this process, so two writers here cannot
 * interleave and lose a change. Reads treat a missing and an unreadable file alike as having no
 * value. A write, however, refuses a file that exists but cannot be read.
 */
#include "platform/core/ProfileIni.h"

#include "platform/core/IniDocument.h"
#include "platform/core/RecordFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

namespace platform {
namespace {

// Serialises read-modify-write cycles of this process.
std::mutex& fileMutex()
{
    static std::mutex m;
    return m;
}

enum class ReadStatus { Read, Missing, Failed };

ReadStatus readFile(const std::string& path, std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        struct stat info {};
        // Only a stat that fails with ENOENT counts as missing; a file that exists but cannot be
        // opened, for instance without permission, is a failure.
        return ::stat(path.c_str(), &info) != 0 && errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return ReadStatus::Failed;
    content = text.str();
    return ReadStatus::Read;
}

std::optional<std::string> lookUp(const std::string& section, const std::string& key, const std::string& path)
{
    std::string content;
    {
        std::lock_guard guard(fileMutex());
        if (readFile(path, content) != ReadStatus::Read)
            return std::nullopt;
    }
    // Parsing runs on the copy, after the lock is released.
    return IniDocument(content).value(section, key);
}

std::string withoutQuotes(std::string value)
{
    // "'abc'" becomes abc; a mismatched "\"abc'" or a lone quote stays as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string withoutTrailingBlanks(std::string text)
{
    // For all-blank text find_last_not_of returns npos, and npos + 1 wraps to 0, so everything is
    // erased.
    text.erase(text.find_last_not_of(" \t") + 1);
    return text;
}

// The leading number of text as the profile integer call reads it; wraps like a 32-bit register.
int parseProfileInt(std::string_view text)
{
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string_view::npos)
        return 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    unsigned base = 10;
    // A prefix needs two characters: "0" alone stays decimal, and "0x" with no digits after it
    // gives 0.
    if (i + 1 < text.size() && text[i] == '0') {
        const char prefix = text[i + 1];
        base = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 10;
        if (base != 10)
            i += 2;
    }
    std::uint32_t result = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = unsigned(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = unsigned(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = unsigned(c - 'A' + 10);
        else
            break;
        // Letters are read as digits first and the base decides afterwards: "12abc" stops at 'a',
        // since 10 is no decimal digit, and gives 12.
        if (digit >= base)
            break;
        result = result * base + digit;
    }
    // Unsigned arithmetic wraps without undefined behaviour: "4294967297" gives 1, and "-0x1A"
    // gives -26.
    if (negative)
        result = 0u - result;
    return static_cast<int>(result);
}

} // namespace

int GetPrivateProfileInt(const std::string& section, const std::string& key, int defaultValue,
                         const std::string& path)
{
    const std::optional<std::string> value = lookUp(section, key, path);
    if (!value || value->empty())
        return defaultValue;
    return parseProfileInt(withoutQuotes(*value));
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, std::size_t bufferSize,
                                    const std::string& path)
{
    if (bufferSize == 0)
        return {};
    const std::optional<std::string> value = lookUp(section, key, path);
    // A key that is present with an empty value yields "", not the default.
    const std::string text = value ? withoutQuotes(*value) : withoutTrailingBlanks(defaultValue);
    // With bufferSize 3 and text "aé", two bytes would split the é, so only "a" is returned.
    return text.substr(0, utf8PrefixLength(text, bufferSize - 1));
}

bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& path)
{
    std::lock_guard guard(fileMutex());
    std::string content;
    // A file that exists but cannot be read is never replaced by one holding only the new key.
    const ReadStatus read = readFile(path, content);
    if (read == ReadStatus::Failed)
        return false;
    IniDocument document(content);
    if (!document.setValue(section, key, value))
        return false;
    const std::string text = document.text();
    // A write that changes nothing leaves the file alone: no rewrite, no wait for the disk.
    if (read == ReadStatus::Read && text == content)
        return true;
    return writeFileAtomically(path, ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace platform
