#pragma once

#include "platform/core/RecordFile.h"

#include <array>
#include <cstdint>
#include <string>

class AllConfigRecord;

// The SMS options handed to the device engine in one piece: centre number, validity digit,
// status-report switch and save-location digit. Zero-filled when constructed.
class SmsConfigRecord {
public:
    static constexpr std::size_t kSize = 37;
    static constexpr std::size_t kSmsCentreWidth = 34;

    // The engine's view of the SMS options kept in the main settings record.
    static SmsConfigRecord fromAllConfig(const AllConfigRecord& allConfig);

    std::string smsCentre() const;
    char validity() const;
    std::uint8_t statusReportOn() const;
    char saveLocation() const;

    platform::ByteView bytes() const { return m_bytes; }

private:
    std::array<std::uint8_t, kSize> m_bytes{};
};

static_assert(sizeof(SmsConfigRecord) == SmsConfigRecord::kSize);
