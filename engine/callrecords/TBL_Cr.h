#pragma once

#include "devengine/devctl.h"

#include <cstdint>
#include <functional>

// The call-entry lists of the engine's store as the windows reach them: the call records
// (lists 1 to 3) and the connection log (list 4), all in the PC store. Results follow the
// engine: low 16 bits 0 on success.
class TBL_Cr {
public:
    static constexpr std::uint8_t kConnectionLog = 4;
    static constexpr std::uint8_t kPcLocation = 2;

    static int SaveEntry(MEC_CallEntryRecord& entry);
    // Calls visit with each entry of a list, in saving order.
    static void ForEachEntry(std::uint8_t listType, const std::function<void(const MEC_CallEntryRecord&)>& visit);
    static int DeleteEntry(std::int32_t entryIndex);
    // The number of entries, -1 when the store cannot be read.
    static int EntryCount(std::uint8_t listType);
};
