#pragma once

#include <cstdint>

// The network's USSD answer as the engine sends it with WM_ENGINE_USSD_DATA (1032 bytes,
// little-endian): the <m> of +CUSD, the text (UCS2 as upper-case hex, four digits a character)
// and the data coding scheme.
#pragma pack(push, 1)
struct UssdReply {
    std::int32_t resultCode;
    char text[1024];
    std::int32_t dataCodingScheme;
};
#pragma pack(pop)

static_assert(sizeof(UssdReply) == 1032);
