// Backup and restore of the engine's database, db.dat.
#include "devengine/api/CallGuard.h"
#include "devengine/engine/TextBounds.h"

using devengine::Engine;

extern "C" {

int MEC_BackUpDBToFile(const char* path)
{
    // A null or empty path is rejected before the engine is looked up.
    if (!path || !*path)
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([path](Engine& e) {
        return e.withDatabase([path](devengine::EngineDatabase& db) {
            // backupTo reports success as 0, which maps to MEC_OK; any other result becomes
            // MEC_ERR_DATABASE.
            return db.backupTo(path) == 0 ? int(MEC_OK) : int(MEC_ERR_DATABASE);
        });
    });
}

int MEC_LoadDBFromFile(const char* path)
{
    if (!path || !*path)
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([path](Engine& e) {
        return e.withDatabase([path](devengine::EngineDatabase& db) {
            return db.loadFrom(path) == 0 ? int(MEC_OK) : int(MEC_ERR_DATABASE);
        });
    });
}

int MEC_GetDatabaseProblem(char* text, uint32_t size)
{
    if (!text || size == 0)
        return MEC_ERR_BAD_ARGUMENT;
    // The buffer is blanked first, so the caller gets an empty bounded string even when no engine
    // is running.
    devengine::copyBounded(text, size, {});
    return devengine::withEngine([text, size](Engine& e) {
        devengine::copyBounded(text, size, e.databaseProblem());
        return int(MEC_OK);
    });
}

} // extern "C"
