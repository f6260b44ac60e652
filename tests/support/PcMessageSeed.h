#pragma once

#include <string>

// Fills the PC store of the db.dat at databasePath with count received, sent and draft messages
// of 400 numbers over two years, in one transaction (the same messages each time); false when
// the database cannot be opened or written.
bool SeedPcMessages(const std::string& databasePath, int count);
