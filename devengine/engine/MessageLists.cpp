/*
 * Caches each storage's message records with one cursor per storage, all under one mutex. A walk
 * starts with first, which puts the cursor at 0, and next moves it on by one. replace swaps in a
 * new list and resets that storage's cursor.
 */
#include "devengine/engine/MessageLists.h"

namespace devengine {

void MessageLists::replace(std::uint8_t storage, std::vector<MEC_EngineSmsRecord> records)
{
    // An out-of-range storage is ignored silently here, while the readers answer
    // MEC_ERR_BAD_ARGUMENT.
    if (storage >= kStorages)
        return;
    std::lock_guard lock(m_mutex);
    m_records[storage] = std::move(records);
    m_cursor[storage] = 0;
}

int MessageLists::first(std::uint8_t storage, MEC_EngineSmsRecord& out)
{
    return at(storage, 0, out);
}

int MessageLists::next(std::uint8_t storage, MEC_EngineSmsRecord& out)
{
    if (storage >= kStorages)
        return MEC_ERR_BAD_ARGUMENT;
    std::lock_guard lock(m_mutex);
    const std::size_t position = m_cursor[storage] + 1;
    // At the end, or on an empty list, the cursor stays where it was, so repeated next calls keep
    // answering MEC_ERR_NOTHING_STORED.
    if (position >= m_records[storage].size())
        return MEC_ERR_NOTHING_STORED;
    m_cursor[storage] = position;
    // The record is copied out, so the caller holds nothing that a later replace could change.
    out = m_records[storage][position];
    return MEC_OK;
}

int MessageLists::at(std::uint8_t storage, std::size_t position, MEC_EngineSmsRecord& out)
{
    if (storage >= kStorages)
        return MEC_ERR_BAD_ARGUMENT;
    std::lock_guard lock(m_mutex);
    if (position >= m_records[storage].size())
        return MEC_ERR_NOTHING_STORED;
    m_cursor[storage] = position;
    out = m_records[storage][position];
    return MEC_OK;
}

} // namespace devengine
