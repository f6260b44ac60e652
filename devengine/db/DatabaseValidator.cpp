#include "devengine/db/DatabaseValidator.h"

#include "devengine/db/SqliteSupport.h"

namespace devengine {

namespace {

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

    const std::optional<std::string> integrity = queryText(db, "PRAGMA quick_check(1)", error);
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
