#pragma once

#include "engine/callrecords/CallEntry.h"
#include "engine/callrecords/ConnectionLogEntry.h"

#include <cstdint>
#include <functional>
#include <memory>

// The call-entry lists of the engine's store as the windows reach them: the call records
// (lists 1 to 3) and the connection log (list 4), all in the PC store. Results follow the
// engine: low 16 bits 0 on success.
class TBL_Cr {
public:
    static constexpr std::uint8_t kConnectionLog = 4;
    static constexpr std::uint8_t kPcLocation = 2;

    TBL_Cr();
    ~TBL_Cr();

    // The connection log.
    static int SaveLogEntry(const ConnectionLogEntry& entry);
    // Calls visit with each entry, in saving order.
    static void ForEachLogEntry(const std::function<void(const ConnectionLogEntry&)>& visit);
    static int DeleteEntry(std::int32_t entryIndex);
    // The number of entries of a list, -1 when the store cannot be read.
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
    // The walk's place, kept between First and Next: the engine's record.
    struct Walk;
    std::unique_ptr<Walk> m_walk;
};
