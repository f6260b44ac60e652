/*
 * Tests that EngineDatabase upgrades older files step by step through a SchemaDefinition, using a
 * small notes schema instead of the engine's own. A version-1 file with one note is brought in
 * either by opening it or by restoring it into a fresh database. Both ways must end at version 2
 * with the old row kept and the new column and table present. A schema whose second step fails
 * must make open fail, report the missing table, and leave the directory and the file's bytes as
 * they were.
 */
#include "devengine/db/EngineDatabase.h"

#include <functional>

#include <gtest/gtest.h>

#include "DbTestFiles.h"

namespace devengine {
namespace {

using testing_files::execOn;
using testing_files::readBytes;

// Shared by all three definitions, so they describe versions of the same kind of file.
constexpr int kNotesApplicationId = 0x4E4F5445;
const char* const kNotesV1 = "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT NOT NULL)";

const SchemaDefinition notesV1(kNotesApplicationId, {{1, kNotesV1}});
// Step 2 adds a column with a default, so the existing note reads pinned 0, and creates tags, both
// within one step.
const SchemaDefinition notesV2(kNotesApplicationId,
                               {{1, kNotesV1},
                                {2, "ALTER TABLE notes ADD COLUMN pinned INTEGER NOT NULL DEFAULT 0;"
                                    "CREATE TABLE tags (name TEXT NOT NULL)"}});
// The second statement names a table that does not exist, so step 2 fails after creating tags; the
// failure test expects the file's bytes unchanged all the same.
const SchemaDefinition notesV2FailingStep(kNotesApplicationId,
                                          {{1, kNotesV1},
                                           {2, "CREATE TABLE tags (name TEXT NOT NULL);"
                                               "INSERT INTO absent VALUES (1)"}});

void makeNotesV1(const std::string& path)
{
    std::string error;
    // Opening a missing path with notesV1 creates a version-1 file.
    auto db = EngineDatabase::open(path, &error, notesV1);
    ASSERT_NE(db, nullptr) << error;
    ASSERT_EQ(sqlite3_exec(db->handle(), "INSERT INTO notes (body) VALUES ('hello')", nullptr, nullptr, nullptr),
              SQLITE_OK);
}

// Appends every value of every row followed by ';', writing NULL for a null value; the row
// ('hello', 0) gives "hello;0;". Errors only leave the string shorter.
std::string text(sqlite3* db, const char* sql)
{
    std::string result;
    sqlite3_exec(
        db, sql,
        [](void* out, int count, char** values, char**) {
            for (int i = 0; i < count; ++i)
                *static_cast<std::string*>(out) += std::string(values[i] ? values[i] : "NULL") + ';';
            return 0;
        },
        &result, nullptr);
    return result;
}

// How a file of an older format reaches the program: opened as its database, or restored.
struct OlderFileArrival {
    const char* name;
    std::function<std::unique_ptr<EngineDatabase>(const ScratchDir&, const std::string& older)> bringIn;
    friend void PrintTo(const OlderFileArrival& arrival, std::ostream* out) { *out << arrival.name; }
};

class OlderFileTest : public ::testing::TestWithParam<OlderFileArrival> {};

TEST_P(OlderFileTest, IsUpgradedAndKeepsItsData)
{
    ScratchDir dir;
    const std::string older = dir.file("older.dat");
    makeNotesV1(older);

    auto db = GetParam().bringIn(dir, older);
    ASSERT_NE(db, nullptr);
    // The upgraded file keeps its note with the default 0 in the new column, has an empty tags
    // table and reports user_version 2.
    EXPECT_EQ(text(db->handle(), "SELECT body, pinned FROM notes"), "hello;0;");
    EXPECT_EQ(text(db->handle(), "SELECT count(*) FROM tags"), "0;");
    EXPECT_EQ(text(db->handle(), "PRAGMA user_version"), "2;");
}

INSTANTIATE_TEST_SUITE_P(
    Arrivals, OlderFileTest,
    ::testing::Values(OlderFileArrival{"Opened",
                                       [](const ScratchDir&, const std::string& older) {
                                           std::string error;
                                           auto db = EngineDatabase::open(older, &error, notesV2);
                                           EXPECT_NE(db, nullptr) << error;
                                           return db;
                                       }},
                      OlderFileArrival{"Restored",
                                       [](const ScratchDir& dir, const std::string& older) {
                                           std::string error;
                                           // The live database is already at version 2, so
                                           // loadFrom must upgrade the version-1 file it loads.
                                           auto db = EngineDatabase::open(dir.file("db.dat"), &error, notesV2);
                                           if (db && db->loadFrom(older, &error) != kDbOk)
                                               ADD_FAILURE() << error;
                                           return db;
                                       }}),
    [](const auto& test) { return std::string(test.param.name); });

struct FailingUpgradeCase {
    const char* name;
    // false means no file exists before open, so a failed open must not leave one behind.
    bool fileExists;
    friend void PrintTo(const FailingUpgradeCase& row, std::ostream* out) { *out << row.name; }
};

class FailingUpgradeTest : public ::testing::TestWithParam<FailingUpgradeCase> {};

TEST_P(FailingUpgradeTest, OpenFailsAndLeavesTheDirectoryAsItWas)
{
    ScratchDir dir;
    const std::string path = dir.file("db.dat");
    if (GetParam().fileExists)
        makeNotesV1(path);
    const std::set<std::string> names = dir.names();
    // For NewFile this is empty, since readBytes of a missing file returns nothing.
    const std::string bytes = readBytes(path);

    std::string error;
    EXPECT_EQ(EngineDatabase::open(path, &error, notesV2FailingStep), nullptr);
    // The error must mention the missing table, so the failing statement's message is passed
    // through.
    EXPECT_NE(error.find("absent"), std::string::npos) << error;
    EXPECT_EQ(dir.names(), names);
    EXPECT_EQ(readBytes(path), bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailingUpgradeTest,
                         ::testing::Values(FailingUpgradeCase{"OlderFile", true}, FailingUpgradeCase{"NewFile", false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace devengine
