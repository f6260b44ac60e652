#pragma once

#include <optional>
#include <string>

namespace devengine {

// Owns a temporary file beside a target path: commit() renames it over the target, so the
// target is either the old file or the complete new one; without a commit it is removed.
class ReplacementFile {
public:
    static std::optional<ReplacementFile> create(const std::string& target, std::string* error);

    ReplacementFile(ReplacementFile&& other) noexcept;
    ReplacementFile& operator=(ReplacementFile&&) = delete;
    ~ReplacementFile();

    const std::string& path() const { return m_path; }
    bool commit(std::string* error);

private:
    ReplacementFile(std::string target, std::string path);

    std::string m_target;
    std::string m_path;
};

}  // namespace devengine
