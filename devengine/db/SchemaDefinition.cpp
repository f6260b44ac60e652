/*
 * Applies a format's versioned SQL steps to a database and checks its shape. upgrade reads
 * user_version inside a write transaction, runs the steps newer than it and stamps the application
 * id and newest version, all in one commit or none. fingerprintAt replays the steps into an empty
 * in-memory database, so a file's schemaFingerprint can be compared with what a given version
 * should look like. newestVersion takes the last step's number, so the steps must be in ascending
 * order.
 */
#include "devengine/db/SchemaDefinition.h"

#include "devengine/db/SqliteSupport.h"

namespace devengine {

SchemaDefinition::SchemaDefinition(int applicationId, std::vector<SchemaStep> steps)
    : m_applicationId(applicationId), m_steps(std::move(steps))
{
}

int SchemaDefinition::newestVersion() const
{
    return m_steps.empty() ? 0 : m_steps.back().version;
}

// Runs, in vector order, the steps whose version lies above fromVersion and up to toVersion: from
// 2 to 4 runs steps 3 and 4.
bool SchemaDefinition::runSteps(sqlite3* db, int fromVersion, int toVersion, std::string* error) const
{
    for (const SchemaStep& step : m_steps) {
        if (step.version <= fromVersion || step.version > toVersion)
            continue;
        std::string stepError;
        if (!execSql(db, step.sql.c_str(), &stepError)) {
            setError(error, "schema step " + std::to_string(step.version) + ": " + stepError);
            return false;
        }
    }
    return true;
}

bool SchemaDefinition::upgrade(sqlite3* db, std::string* error) const
{
    // BEGIN IMMEDIATE takes the write lock before user_version is read, so no other connection can
    // upgrade between that read and the stamp.
    if (!execSql(db, "BEGIN IMMEDIATE", error))
        return false;
    const std::optional<long long> version = queryInt(db, "PRAGMA user_version", error);
    bool ok = version.has_value();
    if (ok && *version > newestVersion()) {
        setError(error, "schema version " + std::to_string(*version) + " is newer than this program's");
        ok = false;
    }
    if (ok && *version < newestVersion()) {
        const std::string stamp = "PRAGMA application_id = " + std::to_string(m_applicationId)
            + "; PRAGMA user_version = " + std::to_string(newestVersion());
        ok = runSteps(db, static_cast<int>(*version), newestVersion(), error)
            && execSql(db, stamp.c_str(), error);
    }
    if (ok && execSql(db, "COMMIT", error))
        return true;
    // Reached on any failure, including a failed COMMIT; the rollback's own result is ignored.
    execSql(db, "ROLLBACK", nullptr);
    return false;
}

std::optional<std::string> SchemaDefinition::fingerprintAt(int version, std::string* error) const
{
    SqliteHandle reference = openSqlite(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!reference || !runSteps(reference.get(), 0, version, error))
        return std::nullopt;
    return schemaFingerprint(reference.get(), error);
}

}  // namespace devengine
