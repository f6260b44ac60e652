#pragma once

#include <memory>
#include <optional>
#include <string>

#include <sqlite3.h>

namespace devengine {

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A prepared statement, or nothing (and the reason in *error) when the SQL is refused.
Statement prepare(sqlite3* db, const char* sql, std::string* error = nullptr);

// Opens a connection hardened for files we did not write ourselves: defensive mode and
// an untrusted schema, so a crafted file cannot reach functions with side effects.
SqliteHandle openSqlite(const std::string& path, int flags, std::string* error);

bool execSql(sqlite3* db, const char* sql, std::string* error);

// The first column of the first row, or nothing when the statement fails.
std::optional<long long> queryInt(sqlite3* db, const char* sql, std::string* error);
std::optional<std::string> queryText(sqlite3* db, const char* sql, std::string* error);

// Copies the whole of `from` into `to` in one step of the backup API: the destination is
// replaced completely or, on failure, left as it was.
bool copyDatabase(sqlite3* from, sqlite3* to, std::string* error);

// Tables, indexes, views and triggers with their columns, in a stable order: two databases
// with the same fingerprint have the same schema.
std::optional<std::string> schemaFingerprint(sqlite3* db, std::string* error);

void setError(std::string* error, std::string message);

}  // namespace devengine
