/*
 * Tests EngineDatabase's file handling: backing up to other files, restoring from them, and
 * refusing files that are not sound databases of this program. Each test starts from a live file
 * holding one call entry, 111. Failures must leave both the directory listing and the live data as
 * they were. A table of makers builds the bad files, and each file goes through both loadFrom and
 * open. Both must refuse it with a non-empty error while leaving its bytes untouched.
 */
#include "devengine/db/EngineDatabase.h"

#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "DbTestFiles.h"

namespace devengine {
namespace {

using testing_files::execOn;
using testing_files::readBytes;
using testing_files::writeBytes;

void addCall(EngineDatabase& db, const std::string& number)
{
    // Inserts with kind 3 and leaves entry_index out of the insert, so calls() lists numbers in
    // the order they were added.
    const std::string sql = "INSERT INTO call_entries (kind, number) VALUES (3, '" + number + "')";
    ASSERT_EQ(sqlite3_exec(db.handle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
}

std::vector<std::string> calls(EngineDatabase& db)
{
    std::vector<std::string> numbers;
    // The result code is ignored, so a failing query just yields fewer numbers, which the callers'
    // comparisons then catch.
    sqlite3_exec(
        db.handle(), "SELECT number FROM call_entries ORDER BY entry_index",
        [](void* out, int, char** values, char**) {
            static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
            return 0;
        },
        &numbers, nullptr);
    return numbers;
}

std::vector<std::string> callsInFile(const std::string& path)
{
    std::string error;
    auto db = EngineDatabase::open(path, &error);
    // A file that cannot be opened fails the test but still yields an empty list, so the caller's
    // comparison runs.
    EXPECT_NE(db, nullptr) << error;
    return db ? calls(*db) : std::vector<std::string>{};
}

// A sound file of ours holding `count` call entries.
void makeOurs(const std::string& path, int count)
{
    std::string error;
    auto db = EngineDatabase::open(path, &error);
    ASSERT_NE(db, nullptr) << error;
    // One transaction around all inserts commits them together instead of once per insert.
    sqlite3_exec(db->handle(), "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < count; ++i)
        addCall(*db, "+4915112345" + std::to_string(i));
    sqlite3_exec(db->handle(), "COMMIT", nullptr, nullptr, nullptr);
}

std::string randomBytes(std::size_t size)
{
    // The fixed seed gives the same bytes in every run, so a failure reproduces.
    std::mt19937 generator(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator());
    return bytes;
}

class EngineDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        // Opening a path where no file exists creates the live database, which the skipped Missing
        // case relies on as well.
        m_db = EngineDatabase::open(m_livePath, &error);
        ASSERT_NE(m_db, nullptr) << error;
        addCall(*m_db, "111");
    }

    ScratchDir m_dir;
    const std::string m_livePath = m_dir.file("db.dat");
    std::unique_ptr<EngineDatabase> m_db;
};

TEST_F(EngineDatabaseTest, LoadingABackupRestoresItsDataIntoTheLiveFile)
{
    const std::string backup = m_dir.file("backup.dat");
    ASSERT_EQ(m_db->backupTo(backup), kDbOk);
    // The backup holds only 111; loading it must discard the 222 added afterwards.
    addCall(*m_db, "222");

    std::string error;
    ASSERT_EQ(m_db->loadFrom(backup, &error), kDbOk) << error;
    EXPECT_EQ(calls(*m_db), std::vector<std::string>{"111"});

    addCall(*m_db, "333");
    m_db.reset();
    // Writes made after the load must reach the live file on disk, not the backup.
    EXPECT_EQ(callsInFile(m_livePath), (std::vector<std::string>{"111", "333"}));
    // Loading leaves no side files behind: only the live file and the backup remain.
    EXPECT_EQ(m_dir.names(), (std::set<std::string>{"db.dat", "backup.dat"}));
}

TEST_F(EngineDatabaseTest, BackupReplacesAnExistingFileAsAWhole)
{
    const std::string backup = m_dir.file("backup.dat");
    // The target already holds non-database bytes; the backup must replace the file, not merge
    // into it.
    writeBytes(backup, "an older file in the way");
    ASSERT_EQ(m_db->backupTo(backup), kDbOk);
    EXPECT_EQ(callsInFile(backup), std::vector<std::string>{"111"});
}

struct BackupTarget {
    const char* name;
    std::function<std::string(const ScratchDir&)> prepare;  // returns the target path
    friend void PrintTo(const BackupTarget& target, std::ostream* out) { *out << target.name; }
};

// Combines the fixture's live database with a parameter that picks where the backup goes.
class BackupFailureTest : public EngineDatabaseTest, public ::testing::WithParamInterface<BackupTarget> {};

TEST_P(BackupFailureTest, LeavesNoFileBehindAndTheDatabaseWorking)
{
    const std::string target = GetParam().prepare(m_dir);
    // The directory snapshot shows whether a failed backup leaves any file behind, temporary or
    // partial.
    const std::set<std::string> before = m_dir.names();

    std::string error;
    EXPECT_NE(m_db->backupTo(target, &error), kDbOk);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(m_dir.names(), before);

    // The database must still accept writes after the failed backup, and those writes must reach
    // the live file.
    addCall(*m_db, "222");
    m_db.reset();
    EXPECT_EQ(callsInFile(m_livePath), (std::vector<std::string>{"111", "222"}));
}

// Targets are a path in a missing directory, a path that is a non-empty directory, and the live
// file itself; each must be refused.
INSTANTIATE_TEST_SUITE_P(
    Targets, BackupFailureTest,
    ::testing::Values(
        BackupTarget{"MissingDirectory", [](const ScratchDir& dir) { return dir.file("absent/backup.dat"); }},
        BackupTarget{"ExistingDirectory",
                     [](const ScratchDir& dir) {
                         // A directory holding a file sits at the target path; the backup must
                         // fail, not remove it.
                         std::filesystem::create_directory(dir.file("backup.dat"));
                         writeBytes(dir.file("backup.dat/keep"), "keep");
                         return dir.file("backup.dat");
                     }},
        BackupTarget{"TheLiveFileItself", [](const ScratchDir& dir) { return dir.file("db.dat"); }}),
    [](const auto& test) { return std::string(test.param.name); });

struct BadFile {
    const char* name;
    std::function<void(const std::string& path)> make;
    // The exact status loadFrom must return for this file.
    DbStatus refusal;
    friend void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }
};

class BadFileTest : public EngineDatabaseTest, public ::testing::WithParamInterface<BadFile> {
protected:
    // Every row uses the same path, bad.dat, in the fixture's directory; the Missing maker writes
    // nothing there.
    std::string makeBadFile()
    {
        const std::string path = m_dir.file("bad.dat");
        GetParam().make(path);
        return path;
    }
};

TEST_P(BadFileTest, LoadRefusesItAndKeepsTheCurrentData)
{
    const std::string path = makeBadFile();
    std::string error;
    EXPECT_EQ(m_db->loadFrom(path, &error), GetParam().refusal) << error;
    EXPECT_FALSE(error.empty());
    // The current data, just 111, must survive the refused load.
    EXPECT_EQ(calls(*m_db), std::vector<std::string>{"111"});
}

TEST_P(BadFileTest, OpenRefusesItWithoutWritingToIt)
{
    const std::string path = makeBadFile();
    // open creates a missing file, so that row has nothing to refuse.
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "a missing file is created";
    const std::string bytes = readBytes(path);

    std::string error;
    EXPECT_EQ(EngineDatabase::open(path, &error), nullptr);
    EXPECT_FALSE(error.empty());
    // The bytes must be unchanged: a refused file may not be repaired, migrated or stamped.
    EXPECT_EQ(readBytes(path), bytes);
}

// A missing file maps to kDbCannotOpen, and files without our tables, an empty one included, map
// to kDbNotOurs. Our files with cut or corrupt pages, a dropped table or an extra trigger map to
// kDbDamaged. A version above the newest known one maps to kDbNewerVersion.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        BadFile{"Missing", [](const std::string&) {}, kDbCannotOpen},
        BadFile{"Empty", [](const std::string& p) { writeBytes(p, ""); }, kDbNotOurs},
        BadFile{"Text", [](const std::string& p) { writeBytes(p, "[contacts]\nname=Anna\n"); }, kDbNotOurs},
        BadFile{"RandomBytes", [](const std::string& p) { writeBytes(p, randomBytes(8192)); }, kDbNotOurs},
        BadFile{"TruncatedCopyOfOurs",
                [](const std::string& p) {
                    makeOurs(p, 400);
                    // Halving a 400-entry file cuts off part of the pages of an otherwise valid
                    // database.
                    std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
                },
                kDbDamaged},
        BadFile{"OursWithACorruptPage",
                [](const std::string& p) {
                    makeOurs(p, 400);
                    std::string bytes = readBytes(p);
                    const std::size_t pageSize = static_cast<unsigned char>(bytes[16]) << 8
                        | static_cast<unsigned char>(bytes[17]);  // big-endian in the file header
                    bytes.replace(bytes.size() - pageSize, 16, 16, '\xff');  // the last page's b-tree header
                    writeBytes(p, bytes);
                },
                kDbDamaged},
        BadFile{"OtherApplication",
                [](const std::string& p) { execOn(p, "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('x')"); },
                kDbNotOurs},
        BadFile{"NewerVersionOfOurs",
                [](const std::string& p) {
                    makeOurs(p, 1);
                    // A user_version one above engineSchema().newestVersion() marks a file written
                    // by a newer schema.
                    execOn(p, "PRAGMA user_version = " + std::to_string(engineSchema().newestVersion() + 1));
                },
                kDbNewerVersion},
        BadFile{"OursMissingATable",
                [](const std::string& p) {
                    makeOurs(p, 1);
                    // Dropping one of our tables leaves a file that otherwise still looks like
                    // ours.
                    execOn(p, "DROP TABLE pc_groups");
                },
                kDbDamaged},
        BadFile{"OursWithAForeignTrigger",
                [](const std::string& p) {
                    makeOurs(p, 1);
                    // A trigger outside the schema counts as damage; this one would delete
                    // pc_contacts rows on every call entry insert.
                    execOn(p, "CREATE TRIGGER wipe AFTER INSERT ON call_entries BEGIN DELETE FROM pc_contacts; END");
                },
                kDbDamaged}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace devengine
