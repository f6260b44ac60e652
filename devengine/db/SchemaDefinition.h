#pragma once

#include <optional>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace devengine {

// One step of a schema's history: the SQL that takes a database from version - 1 to version.
struct SchemaStep {
    int version;
    std::string sql;
};

// Owns a database format: the application id that marks its files and the ordered steps
// that build its schema; brings a database of that format up to the newest version.
class SchemaDefinition {
public:
    SchemaDefinition(int applicationId, std::vector<SchemaStep> steps);

    int applicationId() const { return m_applicationId; }
    int newestVersion() const;

    // Runs the steps after the database's user_version in one transaction, then stamps the
    // application id and the newest version; on failure nothing of it stays.
    bool upgrade(sqlite3* db, std::string* error) const;

    // The schema fingerprint a sound database of `version` has.
    std::optional<std::string> fingerprintAt(int version, std::string* error) const;

private:
    bool runSteps(sqlite3* db, int fromVersion, int toVersion, std::string* error) const;

    int m_applicationId;
    std::vector<SchemaStep> m_steps;
};

}  // namespace devengine
