/*
 * Reads and rewrites the settings files in the application directory, and holds the main settings
 * record and the two default profiles in memory. Profile lists are fixed-size records laid end to
 * end. Every change reads the whole list, edits it in memory and hands the complete result to the
 * injected writer. In-memory copies change only after their write succeeds. A failed load of
 * allconfig.ran sets a flag that blocks SaveAllConfig until a later load succeeds.
 * SelectDefaultProfile switches between the dial-up and NDIS defaults by rewriting both default
 * files.
 */
#include "engine/settings/SettingsStore.h"

#include "engine/settings/SettingsFiles.h"

#include <algorithm>
#include <optional>
#include <system_error>

namespace {

// Far beyond any real profile list; a bigger file is treated as unreadable rather than
// rewritten from a part of it.
constexpr std::size_t kMaxProfileListBytes = 4u << 20;

// Results most operations return, as described in the header; the modem-parameter and sound calls
// use 1 for success instead.
constexpr std::uint8_t kOk = 0;
constexpr std::uint8_t kFailed = 1;

// A file shorter than the record fills only its first bytes; the rest stays as it was.
template <typename Record>
void copyInto(Record& record, const platform::Bytes& bytes)
{
    // Copies min(file size, kSize) bytes. For example, a 100-byte file read into a fresh 457-byte
    // record sets bytes 0 to 99 and leaves 100 to 456 at zero.
    std::copy_n(bytes.begin(), std::min(bytes.size(), Record::kSize), record.bytes().begin());
}

enum class Shortfall { Allowed, Refused };

// One record from the start of a file; a short file fills only its first bytes unless
// the caller refuses it.
template <typename Record>
std::optional<Record> readRecordFile(const std::filesystem::path& path, Shortfall shortfall = Shortfall::Allowed)
{
    const auto bytes = platform::readFileHead(path, Record::kSize);
    // With Shortfall::Refused, a file shorter than one record gives no record at all rather than a
    // partly filled one.
    if (!bytes || (shortfall == Shortfall::Refused && bytes->size() < Record::kSize))
        return std::nullopt;
    Record record;
    copyInto(record, *bytes);
    return record;
}

template <typename Record>
Record recordAt(const platform::Bytes& list, std::size_t index)
{
    Record record;
    // There is no bounds check, so callers keep index below recordCount.
    std::copy_n(list.begin() + static_cast<std::ptrdiff_t>(index * Record::kSize), Record::kSize,
                record.bytes().begin());
    return record;
}

// Only whole records count; a ragged tail is never taken for a record.
template <typename Record>
std::size_t recordCount(const platform::Bytes& list)
{
    // For example, a 1000-byte list of 457-byte records counts as 2, and the 86 remaining bytes
    // make it ragged.
    return list.size() / Record::kSize;
}

template <typename Record>
bool isRagged(const platform::Bytes& list)
{
    return list.size() % Record::kSize != 0;
}

template <typename Record>
std::optional<std::size_t> lastIndexNamed(const platform::Bytes& list, const std::string& name)
{
    // The whole list is scanned and a later match overwrites an earlier one, so with duplicate
    // names the highest index wins.
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < recordCount<Record>(list); ++i) {
        if (recordAt<Record>(list, i).name() == name)
            found = i;
    }
    return found;
}

std::optional<SoundSlot> slotOfKind(int soundKind)
{
    // Maps the SoundKind values 1 to 4 to sound slots; any other number gives no slot.
    switch (soundKind) {
    case SettingsStore::NewMessageSound:
        return SoundSlot::NewMessage;
    case SettingsStore::IncomingCallSound:
        return SoundSlot::IncomingCall;
    case SettingsStore::ConnectedSound:
        return SoundSlot::InternetConnected;
    case SettingsStore::DisconnectedSound:
        return SoundSlot::InternetDisconnected;
    default:
        return std::nullopt;
    }
}

} // namespace

SettingsStore::SettingsStore(std::filesystem::path appDir, FileWriter writer, SmsConfigSender smsConfigSender)
    : m_appDir(std::move(appDir)), m_writer(std::move(writer)), m_smsConfigSender(std::move(smsConfigSender))
{
}

std::filesystem::path SettingsStore::fileOf(const char* name) const
{
    return m_appDir / name;
}

bool SettingsStore::write(const char* name, platform::ByteView bytes)
{
    return m_writer(fileOf(name), bytes);
}

std::optional<platform::Bytes> SettingsStore::readProfileList(const char* name, bool missingIsEmpty) const
{
    std::error_code error;
    const auto path = fileOf(name);
    // A file counts as an empty list only when it is known not to exist. If the existence check
    // itself fails, the read below is attempted and its failure is reported.
    if (missingIsEmpty && !std::filesystem::exists(path, error) && !error)
        return platform::Bytes{};
    return platform::readWholeFile(path, kMaxProfileListBytes);
}

std::filesystem::path SettingsStore::AllConfigPath() const
{
    return fileOf(kAllConfigFile);
}

std::uint8_t SettingsStore::LoadAllConfig()
{
    const auto path = fileOf(kAllConfigFile);
    const auto bytes = platform::readFileHead(path, AllConfigRecord::kSize);
    if (!bytes) {
        // Anything at the path (even a broken link) is the user's; only a missing file may be
        // written afresh.
        std::error_code error;
        m_allConfigUnreadable = std::filesystem::symlink_status(path, error).type()
                                != std::filesystem::file_type::not_found;
        return kFailed;
    }
    // A successful read clears the flag even if an earlier load had set it, which allows
    // SaveAllConfig again.
    m_allConfigUnreadable = false;
    copyInto(m_allConfig, *bytes);
    // The device engine is given the SMS options again on every successful load.
    m_smsConfigSender(SmsConfigRecord::fromAllConfig(m_allConfig));
    return kOk;
}

std::uint8_t SettingsStore::SaveAllConfig()
{
    if (m_allConfigUnreadable)
        return kFailed;
    return write(kAllConfigFile, m_allConfig.bytes()) ? kOk : kFailed;
}

std::uint8_t SettingsStore::LoadDefaultProfiles()
{
    // The dial-up default is copied before the NDIS file is read. If the NDIS read then fails, the
    // result is 1 while m_defaultProfile already holds the new data.
    const auto profile = platform::readFileHead(fileOf(kDefaultProfileFile), NetConfigRecord::kSize);
    if (!profile)
        return kFailed;
    copyInto(m_defaultProfile, *profile);
    const auto ndis = platform::readFileHead(fileOf(kDefaultNdisProfileFile), NdisConfigRecord::kSize);
    if (!ndis)
        return kFailed;
    copyInto(m_defaultNdisProfile, *ndis);
    return kOk;
}

std::uint8_t SettingsStore::AppendProfile(const NetConfigRecord& record)
{
    // A missing config.ran counts as empty here, so the first append creates the file with one
    // record.
    auto list = readProfileList(kProfileListFile, true);
    // Appending behind a ragged tail would shift every later record.
    if (!list || isRagged<NetConfigRecord>(*list))
        return kFailed;
    list->insert(list->end(), record.bytes().begin(), record.bytes().end());
    return write(kProfileListFile, *list) ? kOk : kFailed;
}

std::uint8_t SettingsStore::ReadProfileNames(std::vector<std::string>& names) const
{
    names.clear();
    // Unlike AppendProfile, a missing list is reported as the failure code 1 here.
    const auto list = readProfileList(kProfileListFile, false);
    if (!list)
        return 1;
    for (std::size_t i = 0; i < recordCount<NetConfigRecord>(*list); ++i)
        names.push_back(recordAt<NetConfigRecord>(*list, i).name());
    return isRagged<NetConfigRecord>(*list) ? 2 : 0;
}

std::uint8_t SettingsStore::FindProfile(const std::string& name, NetConfigRecord& record)
{
    const auto list = readProfileList(kProfileListFile, false);
    if (!list)
        return kFailed;
    for (std::size_t i = 0; i < recordCount<NetConfigRecord>(*list); ++i) {
        // record is overwritten on every step and the loop stops at the first match. This differs
        // from lastIndexNamed, which picks the last match.
        record = recordAt<NetConfigRecord>(*list, i);
        if (record.name() == name)
            break;
    }
    return kOk;
}

std::uint8_t SettingsStore::ReplaceProfile(const NetConfigRecord& oldRecord, const NetConfigRecord& newRecord)
{
    auto list = readProfileList(kProfileListFile, false);
    if (!list || isRagged<NetConfigRecord>(*list))
        return kFailed;
    const std::string oldName = oldRecord.name();
    bool replaced = false;
    // Every record carrying the old name is replaced, not only the first one.
    for (std::size_t i = 0; i < recordCount<NetConfigRecord>(*list); ++i) {
        if (recordAt<NetConfigRecord>(*list, i).name() != oldName)
            continue;
        std::copy(newRecord.bytes().begin(), newRecord.bytes().end(),
                  list->begin() + static_cast<std::ptrdiff_t>(i * NetConfigRecord::kSize));
        replaced = true;
    }
    // Nothing is written when no record matched, yet the default profile can still be rewritten
    // below.
    if (replaced && !write(kProfileListFile, *list))
        return kFailed;
    // The comparison uses the in-memory default, so it depends on that copy having been loaded or
    // written earlier.
    if (m_defaultProfile.name() == oldName)
        return WriteDefaultProfile(newRecord);
    return kOk;
}

std::uint8_t SettingsStore::DeleteProfile(const std::string& name)
{
    auto list = readProfileList(kProfileListFile, false);
    if (!list || isRagged<NetConfigRecord>(*list))
        return kFailed;
    // Without a match nothing is deleted: the list must never lose a record by mistake.
    const auto index = lastIndexNamed<NetConfigRecord>(*list, name);
    // Only the last record with the name is erased. For example, with two profiles both named "A"
    // at indices 0 and 3, index 3 goes and index 0 stays.
    if (!index)
        return kFailed;
    const auto first = list->begin() + static_cast<std::ptrdiff_t>(*index * NetConfigRecord::kSize);
    // The list is known not to be ragged, so removing exactly kSize bytes keeps every later record
    // aligned.
    list->erase(first, first + NetConfigRecord::kSize);
    return write(kProfileListFile, *list) ? kOk : kFailed;
}

std::uint8_t SettingsStore::WriteDefaultProfile(const NetConfigRecord& record)
{
    if (!write(kDefaultProfileFile, record.bytes()))
        return kFailed;
    // The in-memory default is updated only after the file write succeeds, so memory never runs
    // ahead of defaultcfg.ran.
    m_defaultProfile = record;
    return kOk;
}

std::uint8_t SettingsStore::SelectDefaultProfile(const std::string& name, std::uint8_t kind)
{
    // Dial-up selection makes the named profile the default, then clears the in-use mark on a
    // stored NDIS default whose first byte is non-zero. The result stays 0 even if that second
    // rewrite fails.
    if (kind == DialUpProfile) {
        const auto list = readProfileList(kProfileListFile, false);
        if (!list)
            return kFailed;
        const auto index = lastIndexNamed<NetConfigRecord>(*list, name);
        if (!index || WriteDefaultProfile(recordAt<NetConfigRecord>(*list, *index)) != kOk)
            return kFailed;

        // Refused leaves a short NDIS default file exactly as it is rather than padding it with
        // zeros.
        auto previous = readRecordFile<NdisConfigRecord>(fileOf(kDefaultNdisProfileFile), Shortfall::Refused);
        if (previous && previous->bytes()[0] != 0) {
            previous->setInUse(0);
            if (write(kDefaultNdisProfileFile, previous->bytes()))
                m_defaultNdisProfile = *previous;
        }
        return kOk;
    }
    // NDIS selection marks the chosen record in use and stores it as the NDIS default. It then
    // rewrites the dial-up default from its own file, which also reloads m_defaultProfile; the
    // result of that rewrite is ignored.
    if (kind == NdisProfile) {
        const auto list = readProfileList(kNdisProfileListFile, false);
        if (!list)
            return kFailed;
        const auto index = lastIndexNamed<NdisConfigRecord>(*list, name);
        if (!index)
            return kFailed;
        NdisConfigRecord selected = recordAt<NdisConfigRecord>(*list, *index);
        selected.setInUse(1);
        if (!write(kDefaultNdisProfileFile, selected.bytes()))
            return kFailed;
        m_defaultNdisProfile = selected;

        const auto previous = readRecordFile<NetConfigRecord>(fileOf(kDefaultProfileFile), Shortfall::Refused);
        if (previous && previous->bytes()[0] != 0)
            WriteDefaultProfile(*previous);
        return kOk;
    }
    // Any kind other than DialUpProfile or NdisProfile fails without touching a file.
    return kFailed;
}

std::uint8_t SettingsStore::ReadDefaultModemParams(std::string& pdpType, std::string& apn, std::string& pdpAddress)
{
    pdpType.clear();
    apn.clear();
    pdpAddress.clear();
    // This reads from disk rather than from m_defaultProfile, so it sees only what was last
    // written to the file.
    const auto profile = readRecordFile<NetConfigRecord>(fileOf(kDefaultProfileFile));
    if (!profile)
        return 0;
    pdpType = profile->text(NetConfigRecord::PdpType);
    // Mode "1": the network assigns the value, whatever the field holds.
    if (profile->text(NetConfigRecord::ApnMode) != "1")
        apn = profile->text(NetConfigRecord::Apn);
    if (profile->text(NetConfigRecord::PdpAddrMode) != "1")
        pdpAddress = profile->text(NetConfigRecord::PdpAddress);
    return 1;
}

std::uint8_t SettingsStore::GetSoundPath(std::string& path, int soundKind)
{
    path.clear();
    // Reading the file means changes to AllConfig that are not yet saved do not show up here.
    const auto onDisk = readRecordFile<AllConfigRecord>(fileOf(kAllConfigFile));
    if (!onDisk)
        return 0;
    const auto slot = slotOfKind(soundKind);
    // A non-zero soundOff marks the slot as silenced and leaves path empty, while the result is
    // still 1.
    if (slot && onDisk->soundOff(*slot) == 0)
        path = onDisk->soundPath(*slot);
    return 1;
}

std::uint8_t SettingsStore::ResetSoundPath(int soundKind)
{
    const auto slot = slotOfKind(soundKind);
    if (!slot)
        return 0;
    auto onDisk = readRecordFile<AllConfigRecord>(fileOf(kAllConfigFile));
    if (!onDisk)
        return 0;
    // Only this slot's path changes; every other byte of the on-disk record is written back as
    // read.
    onDisk->setSoundPath(*slot, FactorySoundPath(*slot));
    if (!write(kAllConfigFile, onDisk->bytes()))
        return 0;
    // AllConfig goes back to disk when the program ends; without this the repaired path
    // would be overwritten by the one that failed.
    m_allConfig.setSoundPath(*slot, FactorySoundPath(*slot));
    return 1;
}

std::uint8_t SettingsStore::NextSmsReference() const
{
    // The result wraps within 1 to 255. For example, a stored 254 gives 255, 255 gives 1, and 509
    // gives 255.
    return static_cast<std::uint8_t>(m_allConfig.smsReference() % 255 + 1);
}

std::uint32_t SettingsStore::PeekSmsReference() const
{
    // Unlike NextSmsReference, this does not wrap at 255.
    return m_allConfig.smsReference() + 1;
}

std::uint8_t SettingsStore::AdvanceSmsReference()
{
    // The counter advances in memory even when the save is then refused or fails.
    m_allConfig.setSmsReference(m_allConfig.smsReference() + 1);
    return SaveAllConfig();
}
