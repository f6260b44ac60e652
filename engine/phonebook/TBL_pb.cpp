/*
 * Keeps TBL_pb's cache of each storage's contacts, counts and groups, and routes every change
 * through a PhonebookEngine. m_engineMutex serializes engine work, which is done before the cache
 * is touched. Cache reads and writes take m_mutex, so windows can read while a walk or write runs.
 * Writes first fit text fields to the storage's default and UCS-2 limits. Each change marks that
 * storage's number index stale, and indexOf rebuilds it at the next look-up by the last nine
 * characters of a number.
 */
#include "engine/phonebook/TBL_pb.h"

#include "engine/fieldsize/FieldLimits.h"
#include "engine/phonebook/ContactLimits.h"

#include "engine/EngineResult.h"
#include "engine/phonebook/PhonebookEngine.h"
#include "engine/sms/GsmAlphabet.h"
#include "platform/core/RecordFile.h"
#include "platform/core/Utf.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint8_t kDefault = FieldLimits::EncodingDefault;
constexpr std::uint8_t kUcs2 = FieldLimits::EncodingUcs2;

// The limit slots of the contact fields.
constexpr int kCapacitySlot = 0;
constexpr int kNameSlot = 2;
constexpr int kNumberSlot = 3;
constexpr int kTextASlot = 4;
constexpr int kWebSlot = 5;
constexpr int kTextBSlot = 6;
constexpr int kEmailSlot = 7;
constexpr int kNoteSlot = 8;
// Slot 9 holds how many number entries a storage keeps; each use caps it at
// ContactRecord::NumberCount.
constexpr int kNumberCountSlot = 9;

// Matches contacts::SameNumber: "+441234567890" and "01234567890" both key as "234567890".
constexpr std::size_t kKeyLength = 9;

template <std::size_t N>
std::string_view fieldText(const char (&field)[N])
{
    // strnlen stops at N, so a field with no terminating zero yields all N bytes.
    return std::string_view(field, strnlen(field, N));
}

template <std::size_t N>
void setField(char (&field)[N], std::string_view text)
{
    // Clears the whole field first, so no bytes of an older, longer text stay after the
    // terminator. At most N-1 bytes are copied, as utf8PrefixLength chooses, so the last byte
    // stays 0.
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), platform::utf8PrefixLength(text, std::min(text.size(), N - 1)));
}

// The 7-bit codes a character takes (2 for an extension character).
std::size_t gsmCodes(std::string_view character)
{
    return GsmCodesOf(character).size();
}

// The longest prefix of 7-bit text within maxCodes codes.
std::string_view gsmPrefix(std::string_view text, std::size_t maxCodes)
{
    // Stops before the character that would pass maxCodes: with maxCodes 3, "ab€" gives "ab",
    // since € takes two codes and would make four.
    std::size_t pos = 0;
    std::size_t codes = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        platform::nextCodePoint(text, next);
        codes += gsmCodes(text.substr(pos, next - pos));
        if (codes > maxCodes)
            break;
        pos = next;
    }
    return text.substr(0, pos);
}

// Drops the last character of text.
void dropLast(std::string& text)
{
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte of the last character;
    // an empty string stays empty.
    std::size_t pos = text.size();
    while (pos > 0) {
        --pos;
        if ((static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80)
            break;
    }
    text.resize(pos);
}

// Fits one text field: 7-bit text (or a storage without UCS-2 room) to defaultLength 7-bit
// codes; other text by dropping its last characters until its UTF-16 form fits byteRoom, or
// the rest is 7-bit (then as 7-bit).
template <std::size_t N>
void fitField(char (&field)[N], std::uint32_t defaultLength, std::uint32_t ucs2Length, std::uint32_t maxDefault,
              std::uint32_t maxRoom)
{
    // maxDefault caps the 7-bit length at what the array holds beside its terminator.
    const std::uint32_t d = std::min(defaultLength, maxDefault);
    // A table without a UCS-2 length for the field: half its 7-bit length in UCS-2 characters.
    const std::uint32_t u = ucs2Length != 0 ? ucs2Length : d / 2;
    // room is in bytes, two per UTF-16 unit.
    const std::size_t room = std::min<std::size_t>(std::size_t(u) * 2, maxRoom);
    std::string text(fieldText(field));
    // A zero 7-bit length empties the field whatever its text.
    if (IsGsmText(text) || d == 0) {
        setField(field, gsmPrefix(text, d));
        return;
    }
    // Example: name limits of 20 and 10 give 20 bytes of room, so a 15-character Cyrillic name (30
    // bytes) loses its last five characters. A character outside the BMP counts as two units here.
    while (!text.empty() && platform::utf8ToUtf16(text).size() * 2 > room && !IsGsmText(text))
        dropLast(text);
    // Dropping non-7-bit characters from the end may leave 7-bit text, which is then held to the
    // 7-bit length instead.
    if (IsGsmText(text))
        text = std::string(gsmPrefix(text, d));
    setField(field, text);
}

std::string numberKey(std::string_view number)
{
    // An empty number gives an empty key; callers skip or reject it before looking up.
    return std::string(number.size() > kKeyLength ? number.substr(number.size() - kKeyLength) : number);
}

} // namespace

// Reads the PC list in full. Modem memory and SIM get only their engine counts now, and their
// lists when LoadContacts asks.
TBL_pb::TBL_pb(PhonebookEngine& engine)
    : m_engine(engine)
{
    std::lock_guard engineLock(m_engineMutex);
    readList(contacts::PcStorage);
    {
        std::lock_guard lock(m_mutex);
        m_counts[contacts::ModemStorage] = m_engine.GetContactCount(contacts::ModemStorage);
        m_counts[contacts::SimStorage] = m_engine.GetContactCount(contacts::SimStorage);
    }
    std::vector<GroupRecord> groups;
    readGroups(contacts::PcStorage, groups);
    std::lock_guard lock(m_mutex);
    m_pcGroups = std::move(groups);
}

TBL_pb::~TBL_pb() = default;

// ---- reading ---------------------------------------------------------------------------------

int TBL_pb::readList(std::uint8_t storage)
{
    {
        std::lock_guard lock(m_mutex);
        // The list is emptied and the index marked stale before the walk, which runs without
        // m_mutex. Meanwhile readers see an empty storage, not a half-read one.
        m_lists[storage].clear();
        m_cursor[storage] = 0;
        m_indexStale[storage] = true;
    }
    const std::uint32_t engineCount = m_engine.GetContactCount(storage);
    List list;
    // One 3104-byte heap record is reused for every engine call, and each answer is copied into
    // its own list entry.
    auto record = std::make_unique<ContactRecord>();
    std::memset(record.get(), 0, sizeof(ContactRecord));
    record->storage = storage;
    int result = m_engine.GetFirstContact(*record);
    // An empty storage ends its walk at once.
    const int first = result == NotFound ? Ok : result;
    while (result == Ok) {
        // Set again so each cached record carries the storage walked, whatever the engine wrote
        // there.
        record->storage = storage;
        list.push_back(std::make_unique<ContactRecord>(*record));
        std::memset(record.get(), 0, sizeof(ContactRecord));
        record->storage = storage;
        result = m_engine.GetNextContact(*record);
    }
    std::lock_guard lock(m_mutex);
    // Slots the engine counts but could not hand over still take room.
    m_counts[storage] = std::max<std::uint32_t>(engineCount, static_cast<std::uint32_t>(list.size()));
    m_lists[storage] = std::move(list);
    m_indexStale[storage] = true;
    return first;
}

int TBL_pb::readGroups(std::uint8_t storage, std::vector<GroupRecord>& table)
{
    // Walks like readList, but into the caller's table, which the caller swaps in under m_mutex.
    table.clear();
    GroupRecord record{};
    record.size = GroupRecord::RecordSize;
    record.storage = storage;
    int result = m_engine.GetFirstGroup(record);
    const int first = result == NotFound ? Ok : result;
    while (result == Ok) {
        record.storage = storage;
        // Forces a zero into the last of the name's 33 bytes, so every cached name ends within the
        // field.
        record.name[sizeof record.name - 1] = 0;
        table.push_back(record);
        record = GroupRecord{};
        record.size = GroupRecord::RecordSize;
        record.storage = storage;
        result = m_engine.GetNextGroup(record);
    }
    return first;
}

int TBL_pb::LoadContacts(std::uint8_t storage)
{
    if (storage >= contacts::StorageCount)
        return NotFound;
    std::lock_guard engineLock(m_engineMutex);
    int result = Ok;
    // keep records the first failure while later steps still run, so a failed field-size refresh
    // does not stop the SIM contacts from being reloaded.
    auto keep = [&result](int status) {
        if (result == Ok && EngineFailed(status))
            result = status;
    };
    switch (storage) {
    case contacts::SimStorage:
        // The refresh rebuilds the tables of all three storages, not only the SIM's.
        keep(m_engine.RefreshFieldSizes());
        keep(m_engine.LoadContacts(storage));
        keep(readList(storage));
        break;
    case contacts::ModemStorage: {
        keep(m_engine.LoadContacts(storage));
        keep(readList(storage));
        // Groups are read into a local table and swapped in under m_mutex, so readers see the old
        // or the new list whole.
        keep(m_engine.LoadGroup(storage));
        std::vector<GroupRecord> groups;
        keep(readGroups(storage, groups));
        std::lock_guard lock(m_mutex);
        m_modemGroups = std::move(groups);
        break;
    }
    // PC storage: the cache is walked again with no engine load call.
    default:
        keep(readList(storage));
        break;
    }
    return result;
}

std::uint32_t TBL_pb::ContactCount(std::uint8_t storage) const
{
    std::lock_guard lock(m_mutex);
    return storage < contacts::StorageCount ? m_counts[storage] : 0;
}

std::uint32_t TBL_pb::Capacity(std::uint8_t storage) const
{
    // Capacity is slot 0 of the default table, read fresh through m_engine.Limits at each call.
    if (storage >= contacts::StorageCount)
        return 0;
    FieldLimits table{};
    m_engine.Limits(storage, kDefault, table);
    return table.slot[kCapacitySlot];
}

ContactLimits TBL_pb::Limits(std::uint8_t storage) const
{
    FieldLimits defaults{};
    FieldLimits ucs2{};
    // An out-of-range storage gives all-zero limits rather than an error.
    if (storage < contacts::StorageCount) {
        m_engine.Limits(storage, kDefault, defaults);
        m_engine.Limits(storage, kUcs2, ucs2);
    }
    return ContactLimitsOf(defaults, ucs2);
}

// ---- walks -----------------------------------------------------------------------------------

int TBL_pb::FirstContact(ContactRecord* record, std::uint8_t storage)
{
    if (!record || storage >= contacts::StorageCount)
        return NotFound;
    std::lock_guard lock(m_mutex);
    // Each storage has one cursor, shared by FirstContact, NextContact and the Ref walks, so two
    // walks of one storage at once move it together.
    m_cursor[storage] = 0;
    return NextContact(record, storage);
}

int TBL_pb::NextContact(ContactRecord* record, std::uint8_t storage)
{
    if (!record || storage >= contacts::StorageCount)
        return NotFound;
    std::lock_guard lock(m_mutex);
    const List& list = m_lists[storage];
    // Past the end, NotFound ends the walk.
    if (m_cursor[storage] >= list.size())
        return NotFound;
    *record = *list[m_cursor[storage]++];
    return Ok;
}

// Returns a pointer into the cache rather than a copy. Records are held by unique_ptr, so the
// pointer survives other records being added or removed, but not removal of this record or a
// reload of the storage.
const ContactRecord* TBL_pb::FirstContactRef(std::uint8_t storage)
{
    if (storage >= contacts::StorageCount)
        return nullptr;
    std::lock_guard lock(m_mutex);
    m_cursor[storage] = 0;
    return NextContactRef(storage);
}

const ContactRecord* TBL_pb::NextContactRef(std::uint8_t storage)
{
    if (storage >= contacts::StorageCount)
        return nullptr;
    std::lock_guard lock(m_mutex);
    const List& list = m_lists[storage];
    return m_cursor[storage] < list.size() ? list[m_cursor[storage]++].get() : nullptr;
}

std::vector<ContactRecord> TBL_pb::Contacts(std::uint8_t storage) const
{
    std::vector<ContactRecord> out;
    if (storage >= contacts::StorageCount)
        return out;
    std::lock_guard lock(m_mutex);
    out.reserve(m_lists[storage].size());
    for (const auto& record : m_lists[storage])
        out.push_back(*record);
    return out;
}

// ---- changes ---------------------------------------------------------------------------------

void TBL_pb::FitContactFields(ContactRecord& r, std::uint8_t storage, const FieldLimits& d, const FieldLimits& u)
{
    // Each text field is fitted to its default and UCS-2 slots. maxDefault is one below the array
    // size, leaving room for the terminator, and the byte room is the array size.
    r.storage = storage;
    fitField(r.name, d.slot[kNameSlot], u.slot[kNameSlot], 127, 128);
    fitField(r.textA, d.slot[kTextASlot], u.slot[kTextASlot], 127, 128);
    fitField(r.textB, d.slot[kTextBSlot], u.slot[kTextBSlot], 127, 128);
    fitField(r.email, d.slot[kEmailSlot], u.slot[kEmailSlot], 129, 130);
    fitField(r.note, d.slot[kNoteSlot], u.slot[kNoteSlot], 127, 128);
    fitField(r.web, d.slot[kWebSlot], u.slot[kWebSlot], 127, 128);
    // Example: if slot 9 is 2, Mobile and Home are fitted, and Phone1 to Phone3 lose their numbers
    // but keep their extra bytes.
    const std::uint32_t kept = std::min<std::uint32_t>(d.slot[kNumberCountSlot], ContactRecord::NumberCount);
    for (std::uint32_t i = 0; i < ContactRecord::NumberCount; ++i) {
        ContactNumber& entry = r.numbers[i];
        if (i >= kept)
            std::memset(entry.number, 0, sizeof entry.number);
        else
            fitField(entry.number, d.slot[kNumberSlot], u.slot[kNumberSlot], 49, 50);
    }
}

// Reads both tables at each call, so a write fits to the limits current after any refresh.
void TBL_pb::fit(ContactRecord& record, std::uint8_t storage) const
{
    FieldLimits defaults{};
    FieldLimits ucs2{};
    m_engine.Limits(storage, kDefault, defaults);
    m_engine.Limits(storage, kUcs2, ucs2);
    FitContactFields(record, storage, defaults, ucs2);
}

// Any storage above modem memory reports the PC code.
int TBL_pb::fullCode(std::uint8_t storage) const
{
    switch (storage) {
    case contacts::SimStorage: return SimFull;
    case contacts::ModemStorage: return ModemFull;
    default: return PcFull;
    }
}

int TBL_pb::AddContact(ContactRecord* record)
{
    if (!record || record->storage >= contacts::StorageCount)
        return NotFound;
    const std::uint8_t storage = record->storage;
    std::lock_guard engineLock(m_engineMutex);
    // Fields are fitted before the capacity check, so the caller's record is changed even when the
    // storage is full.
    fit(*record, storage);
    // Full when count + 1 passes capacity: with capacity 250 and 250 contacts, the add returns the
    // storage's full code.
    if (Capacity(storage) < ContactCount(storage) + 1)
        return fullCode(storage);
    // The engine writes the new index into the record, so both the caller's record and the cached
    // copy carry it.
    const int result = m_engine.NewContact(*record);
    if (EngineFailed(result))
        return result;
    // Set again so the cached entry's storage matches the list it joins, whatever the engine wrote
    // back.
    record->storage = storage;
    std::lock_guard lock(m_mutex);
    m_lists[storage].push_back(std::make_unique<ContactRecord>(*record));
    ++m_counts[storage];
    m_indexStale[storage] = true;
    return Ok;
}

int TBL_pb::CopyContactTo(const ContactRecord* record, std::uint8_t storage, std::uint32_t groupId, ContactRecord* out)
{
    if (!record)
        return NotFound;
    auto copy = std::make_unique<ContactRecord>(*record);
    copy->storage = storage;
    copy->groupId = groupId;
    // Index 0 lets the engine assign a fresh index; on success, out receives the fitted copy with
    // that index.
    copy->index = 0;
    const int result = AddContact(copy.get());
    if (result == Ok && out)
        *out = *copy;
    return result;
}

std::size_t TBL_pb::position(std::uint8_t storage, std::uint32_t index) const
{
    // Linear search by engine index, returning size() when the index is absent. Its callers hold
    // m_mutex.
    const List& list = m_lists[storage];
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->index == index)
            return i;
    }
    return list.size();
}

int TBL_pb::UpdateContact(ContactRecord* record)
{
    if (!record || record->storage >= contacts::StorageCount)
        return NotFound;
    const std::uint8_t storage = record->storage;
    std::lock_guard engineLock(m_engineMutex);
    fit(*record, storage);
    // The engine write comes first. The cache changes only after it succeeds, and only if the
    // index is cached.
    const int result = m_engine.SetContact(record->index, *record);
    if (EngineFailed(result))
        return result;
    std::lock_guard lock(m_mutex);
    const std::size_t at = position(storage, record->index);
    if (at < m_lists[storage].size())
        *m_lists[storage][at] = *record;
    m_indexStale[storage] = true;
    return Ok;
}

int TBL_pb::RemoveContact(const ContactRecord* record)
{
    if (!record || record->storage >= contacts::StorageCount)
        return NotFound;
    const std::uint8_t storage = record->storage;
    const std::uint32_t index = record->index;
    std::lock_guard engineLock(m_engineMutex);
    const int result = m_engine.DeleteContact(index, storage);
    if (EngineFailed(result))
        return result;
    std::lock_guard lock(m_mutex);
    List& list = m_lists[storage];
    const std::size_t at = position(storage, index);
    if (at < list.size()) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
        // Keeps a walk in step: with the cursor at 3 and entry 1 erased, the cursor moves to 2,
        // which is still the record that would have come next.
        if (m_cursor[storage] > at)
            --m_cursor[storage];
    }
    // The count falls even when the record was not cached, since counts may exceed the list; it
    // stops at 0.
    if (m_counts[storage] > 0)
        --m_counts[storage];
    m_indexStale[storage] = true;
    return Ok;
}

// ---- look-up by number -----------------------------------------------------------------------

bool TBL_pb::SameNumber(std::string_view a, std::string_view b)
{
    return contacts::SameNumber(a, b);
}

const TBL_pb::NumberIndex& TBL_pb::indexOf(std::uint8_t storage) const
{
    // Called with m_mutex held. Rebuilt only when stale, and readList, AddContact, UpdateContact
    // and RemoveContact each mark it so, which keeps the stored record pointers current.
    NumberIndex& index = m_index[storage];
    if (m_indexStale[storage]) {
        index.clear();
        for (const auto& record : m_lists[storage]) {
            for (const ContactNumber& entry : record->numbers) {
                const std::string_view number = fieldText(entry.number);
                // Every non-empty number entry of every contact is keyed, so a contact can be
                // found by any of its numbers.
                if (!number.empty())
                    index.emplace(numberKey(number), record.get());
            }
        }
        m_indexStale[storage] = false;
    }
    return index;
}

int TBL_pb::FindByNumber(std::string_view number, ContactRecord* record) const
{
    // record is in and out: its storage picks the list searched, and on a match the whole record
    // is overwritten.
    if (!record || number.empty() || record->storage >= contacts::StorageCount)
        return NoContactForNumber;
    std::lock_guard lock(m_mutex);
    const NumberIndex& index = indexOf(record->storage);
    const auto it = index.find(numberKey(number));
    if (it == index.end())
        return NoContactForNumber;
    *record = *it->second;
    return Ok;
}

std::string TBL_pb::LookupName(std::string_view number) const
{
    if (number.empty())
        return {};
    std::lock_guard lock(m_mutex);
    // When a number is in several storages, PC wins over modem memory, and modem memory over SIM.
    for (std::uint8_t storage : {contacts::PcStorage, contacts::ModemStorage, contacts::SimStorage}) {
        const NumberIndex& index = indexOf(storage);
        const auto it = index.find(numberKey(number));
        if (it != index.end())
            return std::string(fieldText(it->second->name));
    }
    return {};
}

// ---- groups ----------------------------------------------------------------------------------

std::vector<GroupRecord> TBL_pb::GetGroups(std::uint8_t storage) const
{
    std::lock_guard lock(m_mutex);
    switch (storage) {
    case contacts::SimStorage: {
        // The SIM's one group is built here with an empty name, not read from the engine.
        GroupRecord sim{};
        sim.size = GroupRecord::RecordSize;
        sim.groupId = SimGroupId;
        sim.storage = contacts::SimStorage;
        return {sim};
    }
    case contacts::ModemStorage:
        // A first modem group with no name means no modem groups are returned.
        if (m_modemGroups.empty() || m_modemGroups.front().name[0] == 0)
            return {};
        return m_modemGroups;
    case contacts::PcStorage: return m_pcGroups;
    default: return {};
    }
}

int TBL_pb::GroupName(std::uint32_t groupId, GroupRecord* record) const
{
    if (!record || record->storage == contacts::SimStorage)
        return NotFound;
    std::lock_guard lock(m_mutex);
    // Any storage other than PC or SIM is looked up in the modem table.
    const std::vector<GroupRecord>& table = record->storage == contacts::PcStorage ? m_pcGroups : m_modemGroups;
    for (const GroupRecord& group : table) {
        if (group.groupId == groupId) {
            std::memcpy(record->name, group.name, sizeof record->name);
            return Ok;
        }
    }
    return NotFound;
}

std::uint32_t TBL_pb::NextGroupId(std::uint32_t largest)
{
    // The new id is the larger of largest + 1 and FirstGroupId; with no groups, largest is 0.
    return largest < FirstGroupId - 1 ? FirstGroupId : largest + 1;
}

int TBL_pb::AddGroup(GroupRecord* record)
{
    if (!record)
        return NotFound;
    if (record->storage != contacts::PcStorage)
        return PcGroupsOnly;
    std::lock_guard engineLock(m_engineMutex);
    std::uint32_t largest = 0;
    {
        std::lock_guard lock(m_mutex);
        // Full at MaxPcGroups, checked before any engine call.
        if (m_pcGroups.size() >= MaxPcGroups)
            return TableFull;
        for (const GroupRecord& group : m_pcGroups)
            largest = std::max(largest, std::uint32_t{group.groupId});  // a copy: the record is packed
    }
    record->size = GroupRecord::RecordSize;
    record->groupId = NextGroupId(largest);
    // Setting the name again through setField clears the bytes after its terminator and trims it
    // to 32 bytes.
    setField(record->name, std::string(fieldText(record->name)));
    const int result = m_engine.SaveGroup(*record);
    if (EngineFailed(result))
        return result;
    std::lock_guard lock(m_mutex);
    m_pcGroups.push_back(*record);
    return Ok;
}

int TBL_pb::UpdateGroup(const GroupRecord* record)
{
    if (!record)
        return NotFound;
    // Works on a copy, so the caller's const record stays as it was while size and name are
    // normalised.
    GroupRecord copy = *record;
    copy.size = GroupRecord::RecordSize;
    setField(copy.name, std::string(fieldText(copy.name)));
    std::lock_guard engineLock(m_engineMutex);
    const int result = m_engine.SetGroup(copy);
    if (EngineFailed(result))
        return result;
    // Only the PC table is updated here; cached modem group names change at the next LoadContacts
    // of modem memory.
    if (copy.storage == contacts::PcStorage) {
        std::lock_guard lock(m_mutex);
        for (GroupRecord& group : m_pcGroups) {
            if (group.groupId == copy.groupId)
                std::memcpy(group.name, copy.name, sizeof group.name);
        }
    }
    return Ok;
}

int TBL_pb::RemoveGroup(std::uint32_t groupId, std::uint8_t storage)
{
    if (storage != contacts::PcStorage)
        return PcGroupsOnly;
    std::lock_guard engineLock(m_engineMutex);
    const int result = m_engine.DeleteGroup(groupId, storage);
    if (EngineFailed(result))
        return result;
    std::lock_guard lock(m_mutex);
    // Cache entries are dropped only after the engine reports success.
    std::erase_if(m_pcGroups, [groupId](const GroupRecord& g) { return g.groupId == groupId; });
    return Ok;
}

int TBL_pb::RemoveGroupContacts(std::uint32_t groupId, std::uint8_t storage)
{
    if (storage != contacts::PcStorage)
        return NotFound;
    std::lock_guard engineLock(m_engineMutex);
    // Members are copied out first because RemoveContact erases from the same list and takes
    // m_mutex itself.
    std::vector<ContactRecord> members;
    {
        std::lock_guard lock(m_mutex);
        // An empty PC list returns TableFull, and a group with no members returns NotFound.
        // Otherwise the status of the last removal is returned, and earlier removals' results are
        // not kept.
        if (m_lists[storage].empty())
            return TableFull;
        for (const auto& record : m_lists[storage]) {
            if (record->groupId == groupId)
                members.push_back(*record);
        }
    }
    int result = NotFound;
    for (const ContactRecord& member : members)
        result = RemoveContact(&member);
    return result;
}

int TBL_pb::GetNumberCharacters(std::string* out)
{
    char set[32] = {};
    const int result = m_engine.NumberCharacters(set);
    std::lock_guard lock(m_mutex);
    // The engine may fill all 32 bytes without a zero; strnlen caps the copy at 32.
    m_numberCharacters.assign(set, strnlen(set, sizeof set));
    if (out)
        *out = m_numberCharacters;
    // The engine's status is returned, but the cached set is replaced whatever that status was.
    return result;
}

std::string TBL_pb::NumberCharacters() const
{
    std::lock_guard lock(m_mutex);
    return m_numberCharacters;
}

ContactLimits ContactLimitsOf(const FieldLimits& d, const FieldLimits& u)
{
    // Only the name takes a length from the UCS-2 table. Every other field uses the default table,
    // and the number count is capped at five.
    ContactLimits limits;
    limits.capacity = d.slot[kCapacitySlot];
    limits.nameLength = d.slot[kNameSlot];
    limits.nameUcs2Length = u.slot[kNameSlot];
    limits.numberLength = d.slot[kNumberSlot];
    limits.webLength = d.slot[kWebSlot];
    limits.emailLength = d.slot[kEmailSlot];
    limits.noteLength = d.slot[kNoteSlot];
    limits.numberCount = std::min<std::uint32_t>(d.slot[kNumberCountSlot], ContactRecord::NumberCount);
    return limits;
}
