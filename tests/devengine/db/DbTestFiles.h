/*
 * Helpers for the database tests. They read and write whole files as raw bytes, so a test can
 * build damaged files and check that a file was not written. They also run SQL through a separate
 * SQLite connection.
 */
#pragma once

#include "ScratchDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stdlib.h>

#include <sqlite3.h>

namespace devengine::testing_files {

inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps the bytes exact; a missing file gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream truncates the file and is flushed and closed at the end of the
    // statement.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on a file with a plain connection, as another program would.
inline void execOn(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    // ASSERT in a void function returns from this helper only, not from the calling test.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    // sqlite3_free accepts null, so the message is freed whether or not one was set.
    sqlite3_free(message);
    sqlite3_close(db);
}

}  // namespace devengine::testing_files
