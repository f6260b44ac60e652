/*
 * Keeps, per storage index 0 to 2, the contact list, load and completeness flags, phonebook
 * limits, group table and a cursor for each of the two walks. Every method takes m_mutex for its
 * own body only, and any storage index of kStorages or more is ignored, answered with false, zero,
 * empty or nullopt, or ends a walk. replace and replaceGroups swap a whole list and restart its
 * walk. put and remove edit single records in place. first/next and firstGroup/nextGroup step a
 * cursor kept between calls, so a walk spans several calls.
 */
#include "devengine/engine/ContactLists.h"

#include <algorithm>

namespace devengine {

// A list handed over here should already be in index order for put to keep that order.
void ContactLists::replace(std::uint8_t storage, std::vector<MEC_ContactRecord> records, bool complete)
{
    std::lock_guard lock(m_mutex);
    if (storage >= kStorages)
        return;
    m_records[storage] = std::move(records);
    m_loaded[storage] = true;
    m_complete[storage] = complete;
    // Restarting the cursor keeps a walk from resuming at a position inside the old list.
    m_cursor[storage] = 0;
}

bool ContactLists::loaded(std::uint8_t storage)
{
    std::lock_guard lock(m_mutex);
    return storage < kStorages && m_loaded[storage];
}

bool ContactLists::complete(std::uint8_t storage)
{
    std::lock_guard lock(m_mutex);
    // Completeness counts only once the storage has been loaded; both flags start false.
    return storage < kStorages && m_loaded[storage] && m_complete[storage];
}

std::size_t ContactLists::count(std::uint8_t storage)
{
    std::lock_guard lock(m_mutex);
    // A storage never loaded also counts 0, the same as an empty one.
    return storage < kStorages ? m_records[storage].size() : 0;
}

std::vector<std::uint32_t> ContactLists::indexes(std::uint8_t storage)
{
    std::lock_guard lock(m_mutex);
    std::vector<std::uint32_t> out;
    if (storage < kStorages) {
        for (const MEC_ContactRecord& r : m_records[storage])
            out.push_back(r.index);
    }
    return out;
}

std::vector<MEC_ContactRecord> ContactLists::records(std::uint8_t storage)
{
    std::lock_guard lock(m_mutex);
    return storage < kStorages ? m_records[storage] : std::vector<MEC_ContactRecord>();
}

// Finds the first record whose index is at least the new one. With indexes 1, 3, 7, putting 5
// stops at 7 and inserts, giving 1, 3, 5, 7, while putting 3 overwrites the existing 3. This does
// not mark the storage loaded.
void ContactLists::put(const MEC_ContactRecord& record)
{
    std::lock_guard lock(m_mutex);
    if (record.storage >= kStorages)
        return;
    auto& list = m_records[record.storage];
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const MEC_ContactRecord& r) { return r.index >= record.index; });
    if (it != list.end() && it->index == record.index)
        *it = record;
    else
        list.insert(it, record);
}

// Removes every record with that index, and does nothing if none has it. Neither put nor remove
// moves the walk cursor.
void ContactLists::remove(std::uint8_t storage, std::uint32_t index)
{
    std::lock_guard lock(m_mutex);
    if (storage >= kStorages)
        return;
    auto& list = m_records[storage];
    list.erase(std::remove_if(list.begin(), list.end(),
                              [index](const MEC_ContactRecord& r) { return r.index == index; }),
               list.end());
}

void ContactLists::setLimits(std::uint8_t storage, const at::PhonebookLimits& limits)
{
    std::lock_guard lock(m_mutex);
    if (storage < kStorages)
        m_limits[storage] = limits;
}

std::optional<at::PhonebookLimits> ContactLists::limits(std::uint8_t storage)
{
    std::lock_guard lock(m_mutex);
    // Stays nullopt until setLimits has been called for that storage.
    return storage < kStorages ? m_limits[storage] : std::nullopt;
}

// The cursor is reset in one locked step and read in another inside next.
int ContactLists::first(std::uint8_t storage, MEC_ContactRecord& out)
{
    {
        std::lock_guard lock(m_mutex);
        if (storage < kStorages)
            m_cursor[storage] = 0;
    }
    return next(storage, out);
}

int ContactLists::next(std::uint8_t storage, MEC_ContactRecord& out)
{
    std::lock_guard lock(m_mutex);
    if (storage >= kStorages || m_cursor[storage] >= m_records[storage].size())
        return MEC_ERR_NOTHING_STORED;
    // Post-increment advances the walk. With two records: first returns record 0 (cursor 1), next
    // returns record 1 (cursor 2), and the following next returns MEC_ERR_NOTHING_STORED.
    out = m_records[storage][m_cursor[storage]++];
    return MEC_OK;
}

// Groups have their own cursor and leave the contact flags alone.
void ContactLists::replaceGroups(std::uint8_t storage, std::vector<MEC_GroupRecord> groups)
{
    std::lock_guard lock(m_mutex);
    if (storage >= kStorages)
        return;
    m_groups[storage] = std::move(groups);
    m_groupCursor[storage] = 0;
}

int ContactLists::firstGroup(std::uint8_t storage, MEC_GroupRecord& out)
{
    {
        std::lock_guard lock(m_mutex);
        if (storage < kStorages)
            m_groupCursor[storage] = 0;
    }
    return nextGroup(storage, out);
}

int ContactLists::nextGroup(std::uint8_t storage, MEC_GroupRecord& out)
{
    std::lock_guard lock(m_mutex);
    if (storage >= kStorages || m_groupCursor[storage] >= m_groups[storage].size())
        return MEC_ERR_NOTHING_STORED;
    out = m_groups[storage][m_groupCursor[storage]++];
    return MEC_OK;
}

} // namespace devengine
