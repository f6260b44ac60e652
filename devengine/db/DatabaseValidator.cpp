#include "devengine/db/DatabaseValidator.h"

#include "devengine/db/SqliteSupport.h"

#include "platform/core/ThreadName.h"

#include <sys/resource.h>
#include <unistd.h>

#include <thread>

namespace devengine {

namespace {

// A nice value that yields to the windows yet keeps the check moving on a busy machine.
constexpr int kLowPriority = 10;

DbStatus statusForFailedRead(sqlite3* db)
{
    switch (sqlite3_errcode(db) & 0xff) {  // the primary code of an extended one
    case SQLITE_NOTADB:
        return kDbNotOurs;
    case SQLITE_CORRUPT:
        return kDbDamaged;
    default:
        return kDbCannotOpen;
    }
}

// The integrity check reads every page, which takes a while with a large file, and it runs
// while the program starts: on a thread of low priority, so that it yields the
// processor to the windows being made. The caller waits for it.
std::optional<std::string> integrityAtLowPriority(sqlite3* db, std::string* error)
{
    std::optional<std::string> integrity;
    std::thread([&] {
        platform::nameThisThread("md-db-check");
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kLowPriority);
        integrity = queryText(db, "PRAGMA quick_check(1)", error);
    }).join();
    return integrity;
}

}  // namespace

DatabaseValidator::DatabaseValidator(const SchemaDefinition& schema) : m_schema(schema)
{
}

DbStatus DatabaseValidator::check(sqlite3* db, std::string* error) const
{
    const std::optional<long long> applicationId = queryInt(db, "PRAGMA application_id", error);
    if (!applicationId)
        return statusForFailedRead(db);
    if (*applicationId != m_schema.applicationId()) {
        setError(error, "not a database of this program");
        return kDbNotOurs;
    }

    const std::optional<long long> version = queryInt(db, "PRAGMA user_version", error);
    if (!version)
        return statusForFailedRead(db);
    if (*version > m_schema.newestVersion()) {
        setError(error, "written by a newer version of this program (format " + std::to_string(*version) + ")");
        return kDbNewerVersion;
    }
    if (*version < 1) {
        setError(error, "database without a format version");
        return kDbDamaged;
    }

    const std::optional<std::string> integrity = integrityAtLowPriority(db, error);
    if (!integrity)
        return statusForFailedRead(db);
    if (*integrity != "ok") {
        setError(error, "damaged: " + *integrity);
        return kDbDamaged;
    }

    const std::optional<std::string> actual = schemaFingerprint(db, error);
    if (!actual)
        return statusForFailedRead(db);
    const std::optional<std::string> expected = m_schema.fingerprintAt(static_cast<int>(*version), error);
    if (!expected)
        return kDbDamaged;
    if (*actual != *expected) {
        setError(error, "its tables differ from format " + std::to_string(*version));
        return kDbDamaged;
    }
    return kDbOk;
}

}  // namespace devengine
