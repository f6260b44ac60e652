#pragma once

#include <cstdint>

// The SIM toolkit record the engine sends with its WM_ENGINE_STK_* messages, byte for byte
// (little-endian, texts NUL-terminated when the engine wrote them well). The engine keeps it;
// a receiver copies it before it releases the engine.
#pragma pack(push, 1)
struct StkRecord {
    static constexpr int kMaxItems = 20;
    static constexpr int kItemWidth = 48;

    std::int32_t itemCount;
    char itemText[kMaxItems][kItemWidth];
    std::int32_t itemId[kMaxItems];
    char title[48];
    std::int32_t displayMode;
    char displayText[512];
    char prompt[512];
    std::int32_t minInputLength;
    std::int32_t maxInputLength;
    std::int32_t inputMode;
};
#pragma pack(pop)

static_assert(sizeof(StkRecord) == 2132);
