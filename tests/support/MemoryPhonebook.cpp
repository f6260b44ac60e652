// FieldLimits names a member "slots", which Qt's keyword macro would swallow: before Qt.
#include "engine/fieldsize/FieldLimits.h"

#include "MemoryPhonebook.h"

#include <algorithm>
#include <cstring>

namespace {

// Zero-fills the field, then copies at most N - 1 bytes, so the text always ends in a NUL; with N
// = 4, "hello" is stored as "hel".
template <std::size_t N>
void setText(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

} // namespace

MemoryPhonebook::MemoryPhonebook()
{
    // The fields run capacity, name, UCS2 name, number, number count, text, note; storage 1 has
    // all sizes zero.
    sizes[0] = {250, 14, 7, 20, 1, 0, 0};
    sizes[1] = {};
    sizes[2] = {1000, 40, 40, 40, 5, 64, 128};
}

ContactRecord& MemoryPhonebook::Put(std::uint8_t storage, const std::string& name,
                                    const std::vector<std::string>& numbers, std::uint32_t groupId)
{
    // The recursive mutex lets Failure and nested calls such as GetFirstContact into
    // GetNextContact lock again on the same thread.
    std::lock_guard lock(m_mutex);
    auto& table = contacts.at(storage);
    // Takes the lowest free index: with 1 and 3 in use, the new contact gets 2.
    std::uint32_t index = 1;
    while (table.count(index))
        ++index;
    ContactRecord& r = table[index];
    std::memset(&r, 0, sizeof r);
    r.index = index;
    r.groupId = groupId;
    r.storage = storage;
    setText(r.name, name);
    // Numbers past ContactRecord::NumberCount are dropped.
    for (std::size_t i = 0; i < numbers.size() && i < ContactRecord::NumberCount; ++i)
        setText(r.numbers[i].number, numbers[i]);
    return r;
}

GroupRecord& MemoryPhonebook::PutGroup(std::uint8_t storage, std::uint32_t id, const std::string& name)
{
    std::lock_guard lock(m_mutex);
    GroupRecord g{};
    g.size = GroupRecord::RecordSize;
    g.groupId = id;
    g.storage = storage;
    setText(g.name, name);
    groups.at(storage).push_back(g);
    return groups.at(storage).back();
}

int MemoryPhonebook::Count(const std::string& call) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// Callers hold the lock. The call is recorded even when it then fails; each queued result is used
// once, so failures["SetContact"] = {5} makes the next SetContact return 5 unchanged and the one
// after it proceed.
int MemoryPhonebook::Failure(const std::string& call)
{
    calls.push_back(call);
    auto it = failures.find(call);
    if (it == failures.end() || it->second.empty())
        return 0;
    const int result = it->second.front();
    it->second.pop_front();
    return result;
}

int MemoryPhonebook::LoadContacts(std::uint8_t storage)
{
    std::lock_guard lock(m_mutex);
    return Failure("LoadContacts " + std::to_string(storage));
}

std::uint32_t MemoryPhonebook::GetContactCount(std::uint8_t storage)
{
    std::lock_guard lock(m_mutex);
    // Storages 3 and above count as empty rather than throwing.
    return storage < 3 ? static_cast<std::uint32_t>(contacts[storage].size()) : 0;
}

int MemoryPhonebook::GetFirstContact(ContactRecord& record)
{
    std::lock_guard lock(m_mutex);
    if (int failed = Failure("GetFirstContact"))
        return failed;
    // The walk's storage comes from the record passed in, and the walk runs in ascending index
    // order.
    m_walkStorage = record.storage;
    m_walk = contacts.at(m_walkStorage).begin();
    return GetNextContact(record);
}

int MemoryPhonebook::GetNextContact(ContactRecord& record)
{
    std::lock_guard lock(m_mutex);
    // Returns 13 once the walk has passed the last contact.
    if (m_walk == contacts.at(m_walkStorage).end())
        return 13;
    record = (m_walk++)->second;
    return 0;
}

int MemoryPhonebook::NewContact(ContactRecord& record)
{
    std::lock_guard lock(m_mutex);
    if (int failed = Failure("NewContact"))
        return failed;
    auto& table = contacts.at(record.storage);
    std::uint32_t index = 1;
    while (table.count(index))
        ++index;
    record.index = index;
    table[index] = record;
    return 0;
}

int MemoryPhonebook::SetContact(std::uint32_t index, ContactRecord& record)
{
    std::lock_guard lock(m_mutex);
    if (int failed = Failure("SetContact"))
        return failed;
    auto& table = contacts.at(record.storage);
    // Returns 7404 when no contact has that index, leaving the table unchanged.
    if (!table.count(index))
        return 7404;
    table[index] = record;
    return 0;
}

int MemoryPhonebook::DeleteContact(std::uint32_t index, std::uint8_t storage)
{
    std::lock_guard lock(m_mutex);
    if (int failed = Failure("DeleteContact"))
        return failed;
    return contacts.at(storage).erase(index) ? 0 : 7404;
}

int MemoryPhonebook::LoadGroup(std::uint8_t storage)
{
    std::lock_guard lock(m_mutex);
    return Failure("LoadGroup " + std::to_string(storage));
}

int MemoryPhonebook::GetFirstGroup(GroupRecord& record)
{
    std::lock_guard lock(m_mutex);
    // Group walks keep their own storage and position, so they do not disturb a contact walk.
    m_groupStorage = record.storage;
    m_groupWalk = 0;
    return GetNextGroup(record);
}

int MemoryPhonebook::GetNextGroup(GroupRecord& record)
{
    std::lock_guard lock(m_mutex);
    const auto& table = groups.at(m_groupStorage);
    if (m_groupWalk >= table.size())
        return 13;
    record = table[m_groupWalk++];
    return 0;
}

int MemoryPhonebook::SaveGroup(GroupRecord& record)
{
    std::lock_guard lock(m_mutex);
    if (int failed = Failure("SaveGroup"))
        return failed;
    // Appends even when a group with the same id already exists.
    groups.at(record.storage).push_back(record);
    return 0;
}

int MemoryPhonebook::SetGroup(GroupRecord& record)
{
    std::lock_guard lock(m_mutex);
    if (int failed = Failure("SetGroup"))
        return failed;
    // Only the name is copied, into every group of that id.
    for (GroupRecord& g : groups.at(record.storage)) {
        if (g.groupId == record.groupId)
            std::memcpy(g.name, record.name, sizeof g.name);
    }
    return 0;
}

int MemoryPhonebook::DeleteGroup(std::uint32_t groupId, std::uint8_t storage)
{
    std::lock_guard lock(m_mutex);
    if (int failed = Failure("DeleteGroup"))
        return failed;
    // Removes every group with that id; it returns 0 even when none matched.
    std::erase_if(groups.at(storage), [groupId](const GroupRecord& g) { return g.groupId == groupId; });
    return 0;
}

int MemoryPhonebook::RefreshFieldSizes()
{
    std::lock_guard lock(m_mutex);
    return Failure("RefreshFieldSizes");
}

void MemoryPhonebook::Limits(std::uint8_t storage, std::uint8_t encoding, FieldLimits& out)
{
    std::lock_guard lock(m_mutex);
    out = FieldLimits{};
    out.storage = storage;
    out.encoding = encoding;
    // Storages 3 and above get zeroed limits carrying only the storage and encoding.
    if (storage >= 3)
        return;
    const Sizes& s = sizes[storage];
    // With UCS2 encoding, the name slot takes the UCS2 length (7 instead of 14 on the SIM), and
    // slot 5 becomes 0.
    const bool ucs2 = encoding == FieldLimits::EncodingUcs2;
    out.slot[0] = s.capacity;
    out.slot[2] = ucs2 ? s.nameUcs2Length : s.nameLength;
    out.slot[3] = s.numberLength;
    out.slot[4] = s.textLength;
    out.slot[5] = ucs2 ? 0 : s.textLength;
    out.slot[6] = s.textLength;
    out.slot[7] = s.textLength;
    out.slot[8] = s.noteLength;
    out.slot[9] = s.numberCount;
}

int MemoryPhonebook::NumberCharacters(char (&set)[32])
{
    std::lock_guard lock(m_mutex);
    // The set is filled before the queued failure is checked, so it is written even when the call
    // fails.
    setText(set, numberCharacters);
    return Failure("NumberCharacters");
}
