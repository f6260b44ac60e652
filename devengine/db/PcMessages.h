#pragma once

#include "devengine/devctl.h"

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace devengine {

// Storage 2 ("PC") of the SMS calls: the messages kept in db.dat's pc_messages table, as the
// engine's records. Each call is one statement, so a failure leaves the table as it was.
std::optional<std::vector<MEC_EngineSmsRecord>> loadPcMessages(sqlite3* db);
std::optional<MEC_EngineSmsRecord> loadPcMessage(sqlite3* db, unsigned index);
// Stores the record's text bytes as they are; writes the new index into the record.
bool insertPcMessage(sqlite3* db, MEC_EngineSmsRecord& record);
// False when nothing has that index.
bool deletePcMessage(sqlite3* db, unsigned index);
bool setPcMessageStat(sqlite3* db, unsigned index, std::uint8_t stat);

} // namespace devengine
