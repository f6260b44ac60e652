#pragma once

#include "devengine/at/PhonebookParsers.h"
#include "devengine/devctl.h"

#include <string>

namespace devengine {

// What the modem says about one storage, as the field-size record needs it.
struct StorageFacts {
    at::PhonebookLimits phonebook;
    int messageCapacity = 0;
    bool ucs2 = false;             // the modem offers UCS2 texts
    std::string numberCharacters;  // characters allowed in phone numbers
};

// Encoding mask bits of the field-size record.
constexpr uint8_t kMask7Bit = 1;
constexpr uint8_t kMask8Bit = 2;
constexpr uint8_t kMaskUcs2 = 4;

// The characters allowed in phone numbers when the modem does not say.
inline constexpr const char* kDefaultNumberCharacters = "0123456789+*#pw";

// Fills the descriptors of a SIM (0) or modem (1) storage from facts; size and storage id
// stay as the caller set them.
void fillCardStorageSizes(MEC_EngineFieldSizes& sizes, const StorageFacts& facts);

// Fills the descriptors of the PC storage (2), which the engine keeps itself.
void fillPcStorageSizes(MEC_EngineFieldSizes& sizes, const std::string& numberCharacters);

} // namespace devengine
