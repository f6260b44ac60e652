#pragma once

#include "devengine/devctl.h"
#include "engine/callrecords/CallEntry.h"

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

    // The call records' lists (1 missed, 2 received, 3 dialled) in the PC store. First and Next
    // walk one list: 0 while entry holds an entry; any other result ends the list.
    int FirstCallEntry(std::uint8_t listType, CallEntry& entry);
    int NextCallEntry(CallEntry& entry);
    int SaveCallEntry(const CallEntry& entry);
    int DeleteCallEntry(std::int32_t entryIndex);
    int ClearCallEntries(std::uint8_t listType);
    int CallEntryCount(std::uint8_t listType);

private:
    // The walk's place, kept between First and Next.
    MEC_CallEntryRecord m_walk{};
};
