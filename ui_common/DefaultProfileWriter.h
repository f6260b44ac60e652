#pragma once

#include "engine/settings/NetConfigRecord.h"
#include "platform/core/RecordFile.h"

#include <filesystem>
#include <functional>

// Owns bringing a changed default profile to disk: the first record of defaultcfg.ran and
// the record of the same name in config.ran (appended when the list has none). Both new
// file contents are built before either file is replaced, so a missing file or a profile
// list that is not a whole number of records leaves both files as they were.
class DefaultProfileWriter {
public:
    // Replaces a file's whole content; false when the old content is still in place.
    using FileWriter = std::function<bool(const std::filesystem::path&, platform::ByteView)>;

    explicit DefaultProfileWriter(std::filesystem::path appDir = ".",
                                  FileWriter writer = platform::writeFileAtomically);

    // False when a file is missing or unreadable, the list is ragged, or a write failed.
    bool Save(const NetConfigRecord& profile) const;

private:
    std::filesystem::path m_appDir;
    FileWriter m_writer;
};
