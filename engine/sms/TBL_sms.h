#pragma once

#include <cstdint>

// Will own the short messages of the three storages; until then it reads and files nothing.
class TBL_sms {
public:
    int LoadStorage(std::uint8_t /*storage*/) { return 0; }
    void HandleNewSms(std::uint8_t /*storage*/, std::uint32_t /*index*/) {}
};
