// The call-entry lists (call records and the connection log) in db.dat.
#include "devengine/api/CallGuard.h"
#include "devengine/db/CallEntryStore.h"

using devengine::CallEntryStore;
using devengine::Engine;

namespace {

// Every list lives in the PC store.
constexpr uint8_t kPcLocation = 2;

// One walk cursor is shared by all calls, so GetNext continues from where GetFirst or the previous
// GetNext stopped, even though each call builds a new store over it.
devengine::CallEntryWalk g_walk;

template <typename F>
int withStore(F&& f)
{
    // Without a running engine this returns MEC_ERR_NOT_STARTED; otherwise the store is used under
    // the database lock.
    return devengine::withEngine([&](Engine& e) {
        return e.withDatabase([&](devengine::EngineDatabase& db) {
            CallEntryStore store(db.handle(), g_walk);
            return f(store);
        });
    });
}

} // namespace

extern "C" {

int MEC_SaveCallEntry(MEC_CallEntryRecord* record)
{
    if (!record)
        return MEC_ERR_BAD_ARGUMENT;
    return withStore([record](CallEntryStore& s) { return s.save(*record); });
}

int MEC_GetFirstCallEntry(uint8_t listType, MEC_CallEntryRecord* record)
{
    if (!record)
        return MEC_ERR_BAD_ARGUMENT;
    // The record is zero-filled first, so a failed lookup hands back an empty record.
    devengine::clearOut(record);
    return withStore([&](CallEntryStore& s) { return s.first(listType, *record); });
}

int MEC_GetNextCallEntry(MEC_CallEntryRecord* record)
{
    if (!record)
        return MEC_ERR_BAD_ARGUMENT;
    devengine::clearOut(record);
    return withStore([record](CallEntryStore& s) { return s.next(*record); });
}

int MEC_DeleteCallEntry(int32_t entryIndex, uint8_t location)
{
    // Only the PC location, 2, is accepted.
    if (location != kPcLocation)
        return MEC_ERR_BAD_ARGUMENT;
    return withStore([entryIndex](CallEntryStore& s) { return s.remove(entryIndex); });
}

int MEC_ClearCallEntries(uint8_t listType, uint8_t location)
{
    if (location != kPcLocation)
        return MEC_ERR_BAD_ARGUMENT;
    return withStore([listType](CallEntryStore& s) { return s.clear(listType); });
}

int MEC_GetCallEntryCount(uint8_t listType, uint8_t location)
{
    // Other locations count as empty rather than as an error.
    if (location != kPcLocation)
        return 0;
    // The count stays -1 when the callback never runs, for example when no engine is running.
    int count = -1;
    withStore([&](CallEntryStore& s) {
        count = s.count(listType);
        return int(MEC_OK);
    });
    return count;
}

} // extern "C"
