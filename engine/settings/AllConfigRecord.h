#pragma once

#include "platform/core/RecordFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The four alert-sound slots of the main settings record, in file order.
enum class SoundSlot : std::uint8_t {
    InternetConnected,
    InternetDisconnected,
    NewMessage,
    IncomingCall,
};

// The image of allconfig.ran: network selection, SMS options, the alert-sound slots, the
// SIM PIN state, the SMS reference counter and the caller-identification setting.
// Zero-filled when constructed.
class AllConfigRecord {
public:
    static constexpr std::size_t kSize = 4056;
    static constexpr std::size_t kSmsCentreWidth = 34;
    static constexpr std::size_t kSoundPathWidth = 1000;

    std::uint8_t netSelectMode() const;
    void setNetSelectMode(std::uint8_t mode);
    std::uint8_t autoNetType() const;
    void setAutoNetType(std::uint8_t index);
    std::uint8_t denySuspend() const;
    void setDenySuspend(std::uint8_t deny);

    std::string smsCentre() const;
    void setSmsCentre(std::string_view number);
    // The centre's field itself, for engine calls that fill a buffer in place.
    platform::MutableByteView smsCentreField();
    std::string smsValidity() const;
    void setSmsValidity(std::string_view digit);
    std::string smsStatusReport() const;
    void setSmsStatusReport(std::string_view digit);
    char smsSaveLocation() const;
    void setSmsSaveLocation(char digit);

    std::uint8_t soundOff(SoundSlot slot) const;
    void setSoundOff(SoundSlot slot, std::uint8_t off);
    std::string soundPath(SoundSlot slot) const;
    void setSoundPath(SoundSlot slot, std::string_view path);

    std::uint8_t pinRequestEnabled() const;
    void setPinRequestEnabled(std::uint8_t enabled);
    std::uint32_t smsReference() const;
    void setSmsReference(std::uint32_t counter);
    std::uint8_t callerIdentification() const;
    void setCallerIdentification(std::uint8_t on);

    platform::ByteView bytes() const { return m_bytes; }
    platform::MutableByteView bytes() { return m_bytes; }

private:
    std::array<std::uint8_t, kSize> m_bytes{};
};

static_assert(sizeof(AllConfigRecord) == AllConfigRecord::kSize);
