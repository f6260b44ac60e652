#pragma once

#include "devengine/devctl.h"

#include <cstdint>

#include <sqlite3.h>

namespace devengine {

// Where a walk stands, kept between MEC_GetFirstCallEntry and MEC_GetNextCallEntry.
struct CallEntryWalk {
    std::uint8_t listType = 0;
    std::int64_t lastIndex = -1;
};

// The call-entry lists in db.dat: missed, received and dialled calls (types 1 to 3) and the
// connection log (type 4). An entry keeps the record's fields that its type uses; a walk
// returns entries of one type in the order they were saved and survives deletions made
// between its steps. Not thread-safe: callers hold the database lock.
class CallEntryStore {
public:
    static constexpr std::uint8_t kConnectionLog = 4;

    CallEntryStore(sqlite3* db, CallEntryWalk& walk) : m_db(db), m_walk(walk) {}

    // Stores a copy of the record; record.entryIndex becomes the new entry's index. A status.
    int save(MEC_CallEntryRecord& record);
    // Starts a walk over one list type; MEC_ERR_NOTHING_STORED when the list is empty.
    int first(std::uint8_t listType, MEC_CallEntryRecord& out);
    // The entry after the last one returned; MEC_ERR_NOTHING_STORED at the end of the list.
    int next(MEC_CallEntryRecord& out);
    // MEC_ERR_NOTHING_STORED when no entry has that index.
    int remove(std::int32_t entryIndex);
    int clear(std::uint8_t listType);
    // The number of entries of a type, or -1 when the database cannot be read.
    int count(std::uint8_t listType);

    static bool isListType(std::uint8_t listType) { return listType >= 1 && listType <= kConnectionLog; }

private:
    int readAfter(std::int64_t afterIndex, MEC_CallEntryRecord& out);

    sqlite3* m_db;
    CallEntryWalk& m_walk;
};

}  // namespace devengine
