#pragma once

#include <cstdint>

// Character and capacity limits of one storage in one encoding, as the SMS and phonebook
// modules read them. The slots are filled from the engine's field sizes by TBLSet.
struct FieldLimits {
    static constexpr int SlotCount = 14;

    // Slot numbers the SMS module reads.
    static constexpr int singleLimit = 10; // longest text sent as one message
    static constexpr int partLength = 11;  // characters per part of a long message
    static constexpr int capacity = 12;    // messages the storage holds

    // Encoding of a table.
    static constexpr std::uint8_t EncodingZero = 1; // asks for an all-zero record
    static constexpr std::uint8_t EncodingDefault = 2;
    static constexpr std::uint8_t EncodingUcs2 = 4;

    std::uint32_t slot[SlotCount];  // not "slots": Qt defines that as a macro
    std::uint8_t encoding;
    std::uint8_t storage;
};
