#pragma once

#include <memory>
#include <string>

#include <sqlite3.h>

#include "devengine/db/DbStatus.h"
#include "devengine/db/EngineSchema.h"
#include "devengine/db/SqliteSupport.h"

namespace devengine {

// Owns the connection to the engine's own database (db.dat) and its backup and restore.
// Not thread-safe: the engine serialises its calls.
class EngineDatabase {
public:
    // Creates the file with the newest schema when it is missing, upgrades an older one of
    // ours; refuses (nullptr and a message) a file that is not ours, newer or damaged,
    // without writing to it.
    static std::unique_ptr<EngineDatabase> open(const std::string& path, std::string* error,
                                                const SchemaDefinition& schema = engineSchema());

    // Writes a complete copy to `path` (through a temporary file and a rename). A DbStatus:
    // 0 on success; on failure `path` is untouched.
    int backupTo(const std::string& path, std::string* error = nullptr);

    // Replaces the whole content with that of a valid database of ours (upgraded when older).
    // A DbStatus: 0 on success; on refusal or failure the current content stays as it was.
    int loadFrom(const std::string& path, std::string* error = nullptr);

    sqlite3* handle() const { return m_db.get(); }
    const std::string& path() const { return m_path; }

private:
    EngineDatabase(std::string path, SqliteHandle db, const SchemaDefinition& schema);

    bool isOwnFile(const std::string& path) const;

    std::string m_path;
    SqliteHandle m_db;
    const SchemaDefinition& m_schema;
};

}  // namespace devengine
