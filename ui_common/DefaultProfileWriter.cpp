/*
 * Writes a profile into two record files: as the first record of the default file, and as the
 * record of the same name in the profile list. Save reads both files and builds both new contents,
 * and only then hands them to the injected writer, the default file first.
 */
#include "ui_common/DefaultProfileWriter.h"

#include "engine/settings/SettingsFiles.h"

#include <algorithm>
#include <optional>

namespace {

// Far beyond any real profile list; a bigger file is treated as unreadable.
constexpr std::size_t kMaxFileBytes = 4u << 20;

using platform::Bytes;

void putRecordAt(Bytes& file, std::size_t offset, const NetConfigRecord& record)
{
    // Grows the buffer when the slot lies past its end, so an empty default file becomes exactly
    // one record long.
    if (file.size() < offset + NetConfigRecord::kSize)
        file.resize(offset + NetConfigRecord::kSize);
    std::copy(record.bytes().begin(), record.bytes().end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
}

NetConfigRecord recordAt(const Bytes& list, std::size_t offset)
{
    NetConfigRecord record;
    std::copy_n(list.begin() + static_cast<std::ptrdiff_t>(offset), NetConfigRecord::kSize, record.bytes().begin());
    return record;
}

// defaultcfg.ran with its first record replaced; whatever follows it is kept.
std::optional<Bytes> withDefaultRecord(std::optional<Bytes> file, const NetConfigRecord& profile)
{
    if (!file)
        return std::nullopt;
    putRecordAt(*file, 0, profile);
    return file;
}

// config.ran with the first record of the profile's name replaced, or the profile appended.
std::optional<Bytes> withListRecord(std::optional<Bytes> list, const NetConfigRecord& profile)
{
    // A list whose size is not a multiple of the record size gives nullopt, which blocks both
    // writes.
    if (!list || list->size() % NetConfigRecord::kSize != 0)
        return std::nullopt;
    const std::string name = profile.name();
    std::size_t offset = 0;
    // Stops at the first record with the profile's name. With no match, offset ends at the list
    // size, so a list of 3 records gets a fourth.
    for (; offset < list->size(); offset += NetConfigRecord::kSize) {
        if (recordAt(*list, offset).name() == name)
            break;
    }
    putRecordAt(*list, offset, profile);
    return list;
}

} // namespace

DefaultProfileWriter::DefaultProfileWriter(std::filesystem::path appDir, FileWriter writer)
    : m_appDir(std::move(appDir)), m_writer(std::move(writer))
{
}

bool DefaultProfileWriter::Save(const NetConfigRecord& profile) const
{
    const auto defaultPath = m_appDir / kDefaultProfileFile;
    const auto listPath = m_appDir / kProfileListFile;
    const auto defaultFile = withDefaultRecord(platform::readWholeFile(defaultPath, kMaxFileBytes), profile);
    const auto listFile = withListRecord(platform::readWholeFile(listPath, kMaxFileBytes), profile);
    if (!defaultFile || !listFile)
        return false;
    // The list is written only when the default file was; a failed list write leaves the new
    // default file in place.
    return m_writer(defaultPath, *defaultFile) && m_writer(listPath, *listFile);
}
