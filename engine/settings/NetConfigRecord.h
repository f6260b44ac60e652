#pragma once

#include "platform/core/RecordFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// One connection profile as stored in config.ran and defaultcfg.ran: every field is a
// zero-terminated text; the mode and credential flags are one-character texts "0" or "1".
// Zero-filled when constructed.
class NetConfigRecord {
public:
    static constexpr std::size_t kSize = 457;

    enum Field {
        Name,
        UserName,
        Password,
        DialNumber,
        ApnMode,
        Apn,
        DnsMode,
        PrimaryDns,
        StandbyDns,
        PdpAddrMode,
        PdpAddress,
        PdpType,
        AuthType,
        AskCredentials,
        SaveCredentials,
    };

    std::string text(Field field) const;
    // Clears the field and stores as much of value as fits; false when it had to be cut.
    bool setText(Field field, std::string_view value);
    // The field itself, for calls that fill a buffer in place.
    platform::MutableByteView field(Field field);
    platform::ByteView field(Field field) const;

    std::string name() const { return text(Name); }

    platform::ByteView bytes() const { return m_bytes; }
    platform::MutableByteView bytes() { return m_bytes; }

private:
    std::array<std::uint8_t, kSize> m_bytes{};
};

static_assert(sizeof(NetConfigRecord) == NetConfigRecord::kSize);
