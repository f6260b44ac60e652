#pragma once

#include "engine/fieldsize/FieldLimits.h"
#include "platform/core/RecordFile.h"

#include <cstdint>

namespace fieldsize {

// Rebuilds the default and UCS-2 tables of one storage from the bytes of its engine field-size
// record (762 bytes; what a shorter record lacks reads as 0). Slots that the rules leave
// unfilled keep what the tables held before.
void RebuildFieldLimits(platform::ByteView record, std::uint8_t storage, FieldLimits& defaults,
                        FieldLimits& ucs2);

} // namespace fieldsize
