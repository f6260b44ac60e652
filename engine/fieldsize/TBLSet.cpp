/*
 * Fills TBLSet's six limit tables from the engine's per-storage field-size records and hands them
 * out. RefreshFieldSizes makes all its engine calls first, then rebuilds the tables under the
 * mutex. Limits copies a table under the same mutex, while GetFieldLimits copies one into the
 * single shared output area.
 */
#include "engine/fieldsize/TBLSet.h"

#include "devengine/devctl.h"
#include "engine/bridge/EngineCalls.h"
#include "engine/fieldsize/FieldLimitsRules.h"

#include <array>

TBLSet::TBLSet()
{
    RefreshFieldSizes();
}

int TBLSet::RefreshFieldSizes()
{
    // Zeroed first, so bytes the engine leaves unwritten read as 0 in the rebuild.
    std::array<MEC_EngineFieldSizes, StorageCount> sizes = {};
    std::array<int, StorageCount> status = {};

    for (std::uint8_t storage : {2, 0, 1}) {
        sizes[storage].size = sizeof(MEC_EngineFieldSizes);
        sizes[storage].storageId = storage;
        status[storage] = engine().GetFieldSizes(&sizes[storage]);
    }
    // The engine calls stay outside the lock, so Limits on other threads waits only for the
    // rebuild.
    std::unique_lock lock(m_mutex);
    for (std::uint8_t storage = 0; storage < StorageCount; ++storage)
        fieldsize::RebuildFieldLimits(
            platform::ByteView(reinterpret_cast<const std::uint8_t*>(&sizes[storage]),
                               sizeof(MEC_EngineFieldSizes)),
            storage, m_defaults[storage], m_ucs2[storage]);
    lock.unlock();

    for (std::uint8_t storage : {0, 1, 2}) {
        if (EngineFailed(status[storage]))
            return status[storage];
    }
    // No storage failed, so storage 2's status is returned.
    return status[2];
}

void TBLSet::GetFieldLimits(std::uint8_t storage, std::uint8_t encoding, FieldLimits** out)
{
    if (!out)
        return;
    if (encoding == FieldLimits::EncodingZero) {
        m_output = {};
        *out = &m_output;
        return;
    }
    if (storage >= StorageCount
        || (encoding != FieldLimits::EncodingDefault && encoding != FieldLimits::EncodingUcs2))
        return;
    m_output = Limits(storage, encoding);
    *out = &m_output;
}

FieldLimits TBLSet::Limits(std::uint8_t storage, std::uint8_t encoding) const
{
    FieldLimits table{};
    if (storage >= StorageCount)
        return table;
    std::lock_guard lock(m_mutex);
    if (encoding == FieldLimits::EncodingDefault)
        table = m_defaults[storage];
    else if (encoding == FieldLimits::EncodingUcs2)
        table = m_ucs2[storage];
    else
        return table;
    // Stamps storage and encoding on the copy, since the rebuild sets neither.
    table.encoding = encoding;
    table.storage = storage;
    return table;
}
