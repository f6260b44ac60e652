/*
 * Opens, creates, checks and upgrades the engine's SQLite file, and copies its content out to or
 * in from another file. Every whole-file write goes through ReplacementFile: the content is
 * written to its temporary path, the connection to that path is closed, and commit then puts the
 * file in place, so a failure before commit leaves the target as it was. open runs the
 * DatabaseValidator before the schema upgrade, so a file that is foreign, newer or damaged is
 * refused before anything is written to it. loadFrom checks its source the same way and upgrades a
 * copy in memory before it touches the live connection.
 */
#include "devengine/db/EngineDatabase.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#include "devengine/db/DatabaseValidator.h"
#include "devengine/db/ReplacementFile.h"

namespace devengine {

namespace {

// Has no SQLITE_OPEN_CREATE, so opening a missing path fails instead of making an empty database;
// only createDatabase makes one.
constexpr int kReadWrite = SQLITE_OPEN_READWRITE;

// Builds the schema in a temporary file and renames it into place, so an interrupted
// creation never leaves a half-made db.dat behind.
bool createDatabase(const std::string& path, const SchemaDefinition& schema, std::string* error)
{
    std::optional<ReplacementFile> file = ReplacementFile::create(path, error);
    if (!file)
        return false;
    SqliteHandle db = openSqlite(file->path(), kReadWrite, error);
    if (!db || !schema.upgrade(db.get(), error))
        return false;
    // Closes the connection so that every write to the temporary file is finished before commit
    // puts it in place.
    db.reset();
    return file->commit(error);
}

}  // namespace

EngineDatabase::EngineDatabase(std::string path, SqliteHandle db, const SchemaDefinition& schema)
    : m_path(std::move(path)), m_db(std::move(db)), m_schema(schema)
{
}

std::unique_ptr<EngineDatabase> EngineDatabase::open(const std::string& path, std::string* error,
                                                     const SchemaDefinition& schema)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Only a missing file leads to creation; any other stat failure, such as a permission
        // error, is reported with its reason.
        if (errno != ENOENT) {
            setError(error, path + ": " + std::strerror(errno));
            return nullptr;
        }
        if (!createDatabase(path, schema, error))
            return nullptr;
    }

    // A freshly created file is opened and validated the same way as an existing one.
    SqliteHandle db = openSqlite(path, kReadWrite, error);
    if (!db)
        return nullptr;
    std::string reason;
    if (DatabaseValidator(schema).check(db.get(), &reason) != kDbOk) {
        setError(error, path + ": " + reason);
        return nullptr;
    }
    // Runs only after the check has passed, so a refused file is never written to.
    if (!schema.upgrade(db.get(), &reason)) {
        setError(error, path + ": " + reason);
        return nullptr;
    }
    return std::unique_ptr<EngineDatabase>(new EngineDatabase(path, std::move(db), schema));
}

bool EngineDatabase::isOwnFile(const std::string& path) const
{
    // Compares device and inode, so a different spelling of the same path, or a hard link to it,
    // counts as the database itself. If either stat fails, as for a path that does not exist yet,
    // the result is false.
    struct stat own {}, other {};
    return ::stat(m_path.c_str(), &own) == 0 && ::stat(path.c_str(), &other) == 0
        && own.st_dev == other.st_dev && own.st_ino == other.st_ino;
}

int EngineDatabase::backupTo(const std::string& path, std::string* error)
{
    // Renaming over the live file would leave this connection writing to an unlinked file.
    if (isOwnFile(path)) {
        setError(error, path + ": is the database itself");
        return kDbWriteFailed;
    }
    std::optional<ReplacementFile> file = ReplacementFile::create(path, error);
    if (!file)
        return kDbCannotOpen;
    SqliteHandle copy = openSqlite(file->path(), kReadWrite, error);
    if (!copy)
        return kDbCannotOpen;
    if (!copyDatabase(m_db.get(), copy.get(), error))
        return kDbWriteFailed;
    // Closes the copy before commit, as in createDatabase.
    copy.reset();
    return file->commit(error) ? kDbOk : kDbWriteFailed;
}

int EngineDatabase::loadFrom(const std::string& path, std::string* error)
{
    SqliteHandle source = openSqlite(path, SQLITE_OPEN_READONLY, error);
    if (!source)
        return kDbCannotOpen;
    std::string reason;
    const DbStatus status = DatabaseValidator(m_schema).check(source.get(), &reason);
    if (status != kDbOk) {
        setError(error, path + ": " + reason);
        return status;
    }

    // Stage in memory, so an older file is upgraded before anything of the live data changes.
    SqliteHandle staging = openSqlite(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!staging)
        return kDbWriteFailed;
    if (!copyDatabase(source.get(), staging.get(), error))
        return kDbDamaged;
    // The source is no longer needed once copied; the upgrade and the final copy use only the
    // staging database.
    source.reset();
    if (!m_schema.upgrade(staging.get(), error))
        return kDbDamaged;
    // Only this last copy writes to the live database, and it does so after the source has passed
    // validation and upgrade.
    return copyDatabase(staging.get(), m_db.get(), error) ? kDbOk : kDbWriteFailed;
}

}  // namespace devengine
