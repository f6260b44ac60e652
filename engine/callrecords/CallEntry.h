#pragma once

#include <cstdint>
#include <string>

// One entry of the call records as the windows see it: the engine's 126-byte call entry record
// with the fields this program reads and writes.
struct CallEntry {
    // The lists of the call records.
    enum List : std::uint8_t { Missed = 1, Received = 2, Dialled = 3 };

    std::int32_t entryIndex = 0;    // the store's handle, set when read back
    std::string number;             // at most 32 characters are stored
    std::int32_t durationSeconds = 0;
    std::uint8_t listType = Missed;
    std::uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
