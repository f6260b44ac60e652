#pragma once

#include "engine/fieldsize/FieldLimits.h"

#include <cstdint>
#include <mutex>

// Owns the field limits of the three storages (a default and a UCS-2 table each), as read
// from the engine, and the output area that GetFieldLimits hands out.
class TBLSet {
public:
    static constexpr int StorageCount = 3;

    // Reads the field sizes once.
    TBLSet();

    // Asks the engine for storages 2, 0 and 1, rebuilds all six tables whatever the answers
    // and returns the first failure in the order storage 0, 1, 2 (else 0).
    int RefreshFieldSizes();

    // Points *out at the output area holding the table of storage 0 to 2 for encoding 2
    // (default) or 4 (UCS-2); for encoding 1 at the zeroed output area; otherwise leaves
    // *out as it was. The area is overwritten by the next call: copy it at once.
    void GetFieldLimits(std::uint8_t storage, std::uint8_t encoding, FieldLimits** out);
    // A copy of the table of storage for encoding 2 or 4 (all zero otherwise), safe on any
    // thread: the SMS store reads its limits on the threads that send and save.
    FieldLimits Limits(std::uint8_t storage, std::uint8_t encoding) const;

private:
    mutable std::mutex m_mutex;
    FieldLimits m_defaults[StorageCount] = {};
    FieldLimits m_ucs2[StorageCount] = {};
    FieldLimits m_output = {};
};
