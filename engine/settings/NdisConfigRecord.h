#pragma once

#include "platform/core/RecordFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// One NDIS profile as stored in ndisconfig.ran and dftndiscfg.ran. Only the name and the
// in-use flag have a meaning here; every other byte is carried unchanged.
class NdisConfigRecord {
public:
    static constexpr std::size_t kSize = 412;
    // Same width as a dial-up profile's name.
    static constexpr std::size_t kNameWidth = 20;

    std::string name() const;
    void setName(std::string_view name);
    // 1 while this NDIS profile is the selected default, 0 while a dial-up profile is.
    std::uint32_t inUse() const;
    void setInUse(std::uint32_t inUse);

    platform::ByteView bytes() const { return m_bytes; }
    platform::MutableByteView bytes() { return m_bytes; }

private:
    std::array<std::uint8_t, kSize> m_bytes{};
};

static_assert(sizeof(NdisConfigRecord) == NdisConfigRecord::kSize);
