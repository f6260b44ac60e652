#pragma once

#include "devengine/devctl.h"

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace devengine {

// Storage 2 ("PC") of the contact calls: the contacts and groups kept in db.dat, and the names
// the user gave the modem memory's fixed groups. Each change is one statement, so a failure
// leaves the tables as they were.
std::optional<std::vector<MEC_ContactRecord>> loadPcContacts(sqlite3* db);
std::optional<std::uint32_t> countPcContacts(sqlite3* db);
// Stores the record (its texts, and every byte the engine does not read, unchanged) under the
// lowest free index, which is written into the record.
bool insertPcContact(sqlite3* db, MEC_ContactRecord& record);
// False when nothing has that index.
bool updatePcContact(sqlite3* db, std::uint32_t index, const MEC_ContactRecord& record);
bool deletePcContact(sqlite3* db, std::uint32_t index);

std::optional<std::vector<MEC_GroupRecord>> loadPcGroups(sqlite3* db);
// False when the id is taken (or 0).
bool insertPcGroup(sqlite3* db, const MEC_GroupRecord& record);
bool renamePcGroup(sqlite3* db, std::uint32_t groupId, const std::string& name);
bool deletePcGroup(sqlite3* db, std::uint32_t groupId);

// The modem memory's groups: a fixed table of kMeGroups, ids 1 to kMeGroups; a group the user
// has not named has an empty name.
inline constexpr std::uint32_t kMeGroups = 7;
std::optional<std::vector<MEC_GroupRecord>> loadMeGroups(sqlite3* db);
bool renameMeGroup(sqlite3* db, std::uint32_t groupId, const std::string& name);

} // namespace devengine
