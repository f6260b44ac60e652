#pragma once

#include <string>

#include <sqlite3.h>

#include "devengine/db/DbStatus.h"
#include "devengine/db/SchemaDefinition.h"

namespace devengine {

// Decides whether an open database is a sound one of the given format: our application id,
// a version this program knows, a passing integrity check and exactly the expected schema
// (no tables, views or triggers of someone else's).
class DatabaseValidator {
public:
    explicit DatabaseValidator(const SchemaDefinition& schema);

    DbStatus check(sqlite3* db, std::string* error) const;

private:
    const SchemaDefinition& m_schema;
};

}  // namespace devengine
