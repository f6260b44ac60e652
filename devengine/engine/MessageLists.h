#pragma once

#include "devengine/devctl.h"

#include <array>
#include <mutex>
#include <vector>

namespace devengine {

// Owns the messages of each storage as MEC_LoadMessages last read them, and the first/next
// walk over them. Thread-safe.
class MessageLists {
public:
    static constexpr std::size_t kStorages = 3;

    void replace(std::uint8_t storage, std::vector<MEC_EngineSmsRecord> records);
    // Copy the first (next) record of the storage into out; MEC_ERR_NOTHING_STORED at the end.
    int first(std::uint8_t storage, MEC_EngineSmsRecord& out);
    int next(std::uint8_t storage, MEC_EngineSmsRecord& out);

private:
    int at(std::uint8_t storage, std::size_t position, MEC_EngineSmsRecord& out);

    std::mutex m_mutex;
    std::array<std::vector<MEC_EngineSmsRecord>, kStorages> m_records;
    std::array<std::size_t, kStorages> m_cursor{};
};

} // namespace devengine
