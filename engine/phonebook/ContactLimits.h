#pragma once

#include <cstdint>

struct FieldLimits;

// The field sizes of one storage for contacts, as the windows use them (0: the storage lacks
// the field).
struct ContactLimits {
    std::uint32_t capacity = 0;        // contacts the storage holds
    std::uint32_t nameLength = 0;      // 7-bit characters
    std::uint32_t nameUcs2Length = 0;  // UCS-2 characters
    std::uint32_t numberLength = 0;
    std::uint32_t webLength = 0;
    std::uint32_t emailLength = 0;
    std::uint32_t noteLength = 0;
    std::uint32_t numberCount = 0;     // number entries kept, 0 to 5
};

// The contact limits of a storage's default and UCS-2 tables.
ContactLimits ContactLimitsOf(const FieldLimits& defaults, const FieldLimits& ucs2);
