#pragma once

#include "devengine/db/SchemaDefinition.h"

namespace devengine {

// Marks a file as the engine's database ("MDdb"); other SQLite files are refused.
inline constexpr int kEngineApplicationId = 0x4D446462;

// The format of db.dat: the PC storage of messages, contacts and groups, and the call-entry
// lists. A released step is never edited; a change of format is a new step.
const SchemaDefinition& engineSchema();

}  // namespace devengine
