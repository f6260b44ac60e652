/*
 * Thin wrappers over the SQLite C API that turn handles into owning smart pointers and report
 * failures through an optional error string. openSqlite applies the connection settings, and
 * prepare, execSql and the first-row queries serve the storage code. schemaFingerprint walks
 * sqlite_schema and appends each object's column and index details through appendRows.
 */
#include "devengine/db/SqliteSupport.h"

namespace devengine {

Statement prepare(sqlite3* db, const char* sql, std::string* error)
{
    sqlite3_stmt* statement = nullptr;
    // When the SQL holds only whitespace or comments, SQLite returns OK with a null statement, so
    // the result is empty just as on failure.
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        setError(error, sqlite3_errmsg(db));
        // SQLite normally leaves the statement null here; finalizing a null pointer does nothing.
        sqlite3_finalize(statement);
        return {};
    }
    return Statement(statement);
}

namespace {

// The statement stepped onto its first row, or nothing when there is none.
Statement firstRow(sqlite3* db, const char* sql, std::string* error)
{
    Statement statement = prepare(db, sql, error);
    if (statement && sqlite3_step(statement.get()) != SQLITE_ROW) {
        setError(error, sqlite3_errmsg(db));
        return {};
    }
    return statement;
}

std::string columnText(sqlite3_stmt* statement, int column)
{
    const unsigned char* text = sqlite3_column_text(statement, column);
    // A NULL column becomes "<null>", so the fingerprint tells NULL apart from empty text.
    return text ? reinterpret_cast<const char*>(text) : "<null>";
}

// Appends every row of `sql` (bound to `name`) to `out`, one line per row.
bool appendRows(sqlite3* db, const char* sql, const std::string& name, std::string& out, std::string* error)
{
    Statement statement = prepare(db, sql, error);
    if (!statement)
        return false;
    // Each query takes the object's name as ?1; a row becomes "  " followed by each column and
    // "|", for example "  id|INTEGER|0|<null>|1|0|".
    sqlite3_bind_text(statement.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        out += "  ";
        for (int column = 0; column < sqlite3_column_count(statement.get()); ++column)
            out += columnText(statement.get(), column) + '|';
        out += '\n';
    }
    if (rc != SQLITE_DONE) {
        setError(error, sqlite3_errmsg(db));
        return false;
    }
    return true;
}

}  // namespace

void setError(std::string* error, std::string message)
{
    if (error)
        *error = std::move(message);
}

SqliteHandle openSqlite(const std::string& path, int flags, std::string* error)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // The handle takes ownership before the result is checked, because sqlite3_open_v2 can return
    // a connection even when it fails, and that connection must still be closed.
    SqliteHandle db(raw);
    if (rc != SQLITE_OK) {
        setError(error, path + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
        return {};
    }
    // Errors then carry extended codes; defensive mode blocks direct writes to the schema tables,
    // and an untrusted schema keeps functions with side effects out of views and triggers.
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // cell_size_check makes SQLite test each page's cell sizes as it reads them, so corruption is
    // reported as an error.
    if (!execSql(raw, "PRAGMA cell_size_check = ON", error))
        return {};
    return db;
}

bool execSql(sqlite3* db, const char* sql, std::string* error)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    setError(error, message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return false;
}

std::optional<long long> queryInt(sqlite3* db, const char* sql, std::string* error)
{
    Statement statement = firstRow(db, sql, error);
    if (!statement)
        return std::nullopt;
    // Only the first row is read; a NULL value gives 0.
    return sqlite3_column_int64(statement.get(), 0);
}

std::optional<std::string> queryText(sqlite3* db, const char* sql, std::string* error)
{
    Statement statement = firstRow(db, sql, error);
    if (!statement)
        return std::nullopt;
    return columnText(statement.get(), 0);
}

bool copyDatabase(sqlite3* from, sqlite3* to, std::string* error)
{
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        setError(error, sqlite3_errmsg(to));
        return false;
    }
    // A page count of -1 copies every page in one step; finish always runs so the backup object is
    // released, and a failing step's code is reported before finish's.
    const int stepResult = sqlite3_backup_step(backup, -1);
    const int finishResult = sqlite3_backup_finish(backup);
    if (stepResult != SQLITE_DONE || finishResult != SQLITE_OK) {
        const int rc = stepResult != SQLITE_DONE ? stepResult : finishResult;
        setError(error, std::string("copy failed: ") + sqlite3_errstr(rc));
        return false;
    }
    return true;
}

std::optional<std::string> schemaFingerprint(sqlite3* db, std::string* error)
{
    // Ordering by type and name keeps the text independent of the order in which objects were
    // created.
    Statement objects = prepare(db, "SELECT type, name, tbl_name FROM sqlite_schema ORDER BY type, name", error);
    if (!objects)
        return std::nullopt;
    std::string fingerprint;
    int rc;
    while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
        const std::string type = columnText(objects.get(), 0);
        const std::string name = columnText(objects.get(), 1);
        fingerprint += type + ' ' + name + ' ' + columnText(objects.get(), 2) + '\n';
        bool ok = true;
        if (type == "table") {
            // For a table, table_xinfo also lists hidden columns, and index_list adds its indexes
            // with their uniqueness, origin and partial flag.
            ok = appendRows(db,
                            "SELECT name, type, \"notnull\", dflt_value, pk, hidden "
                            "FROM pragma_table_xinfo(?1) ORDER BY cid",
                            name, fingerprint, error)
                && appendRows(db,
                              "SELECT name, \"unique\", origin, partial "
                              "FROM pragma_index_list(?1) ORDER BY name",
                              name, fingerprint, error);
        } else if (type == "index") {
            // Views and triggers get only their header line.
            ok = appendRows(db,
                            "SELECT seqno, name, \"desc\", coll, key FROM pragma_index_xinfo(?1) ORDER BY seqno",
                            name, fingerprint, error);
        }
        if (!ok)
            return std::nullopt;
    }
    if (rc != SQLITE_DONE) {
        setError(error, sqlite3_errmsg(db));
        return std::nullopt;
    }
    return fingerprint;
}

}  // namespace devengine
