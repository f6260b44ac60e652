/*
 * Maps each setting of the 4056-byte main settings image to a fixed offset. Single bytes go
 * through readU8/writeU8, the reference counter through little-endian 32-bit reads and writes, and
 * text fields through readText/writeText over a subspan of fixed width. The offsets are laid out
 * back to back, so moving or widening one field shifts the layout that every later offset assumes.
 */
#include "engine/settings/AllConfigRecord.h"

namespace {

constexpr std::size_t kNetSelectMode = 0;
constexpr std::size_t kAutoNetType = 1;
constexpr std::size_t kDenySuspend = 2;
constexpr std::size_t kSmsCentre = 3;
// The validity follows the 34-byte centre field (3 + 34 = 37); it and the status report are each
// two bytes wide.
constexpr std::size_t kSmsValidity = 37;
constexpr std::size_t kSmsStatusReport = 39;
constexpr std::size_t kDigitWidth = 2;
// The sound slots begin right after the status report's two bytes (39 + 2 = 41).
constexpr std::size_t kFirstSoundSlot = 41;
// Each slot is its off flag followed by its path.
constexpr std::size_t kSoundSlotStride = 1 + AllConfigRecord::kSoundPathWidth;
// This lies just past the four 1001-byte sound slots (41 + 4 * 1001 = 4045).
constexpr std::size_t kPinRequestEnabled = 4045;
constexpr std::size_t kSmsSaveLocation = 4046;
// The counter fills bytes 4048 to 4051 and is read and written little-endian.
constexpr std::size_t kSmsReference = 4048;
constexpr std::size_t kCallerIdentification = 4052;

std::size_t soundOffOffset(SoundSlot slot)
{
    // Each slot starts with its off flag. For IncomingCall (3), the flag sits at 41 + 3 * 1001 =
    // 3044 and the path fills 3045 to 4044.
    return kFirstSoundSlot + static_cast<std::size_t>(slot) * kSoundSlotStride;
}

} // namespace

std::uint8_t AllConfigRecord::netSelectMode() const { return platform::readU8(m_bytes, kNetSelectMode); }
void AllConfigRecord::setNetSelectMode(std::uint8_t mode) { platform::writeU8(m_bytes, kNetSelectMode, mode); }
std::uint8_t AllConfigRecord::autoNetType() const { return platform::readU8(m_bytes, kAutoNetType); }
void AllConfigRecord::setAutoNetType(std::uint8_t index) { platform::writeU8(m_bytes, kAutoNetType, index); }
std::uint8_t AllConfigRecord::denySuspend() const { return platform::readU8(m_bytes, kDenySuspend); }
void AllConfigRecord::setDenySuspend(std::uint8_t deny) { platform::writeU8(m_bytes, kDenySuspend, deny); }

std::string AllConfigRecord::smsCentre() const
{
    return platform::readText(bytes().subspan(kSmsCentre, kSmsCentreWidth));
}

void AllConfigRecord::setSmsCentre(std::string_view number)
{
    platform::writeText(smsCentreField(), number);
}

// smsCentre reads the same 34-byte range, so whatever an engine call writes here is what smsCentre
// returns.
platform::MutableByteView AllConfigRecord::smsCentreField()
{
    return bytes().subspan(kSmsCentre, kSmsCentreWidth);
}

std::string AllConfigRecord::smsValidity() const
{
    return platform::readText(bytes().subspan(kSmsValidity, kDigitWidth));
}

void AllConfigRecord::setSmsValidity(std::string_view digit)
{
    platform::writeText(bytes().subspan(kSmsValidity, kDigitWidth), digit);
}

std::string AllConfigRecord::smsStatusReport() const
{
    return platform::readText(bytes().subspan(kSmsStatusReport, kDigitWidth));
}

void AllConfigRecord::setSmsStatusReport(std::string_view digit)
{
    platform::writeText(bytes().subspan(kSmsStatusReport, kDigitWidth), digit);
}

// The byte holds a character code rather than a number, so the value is cast to char on read and
// back to a byte on write.
char AllConfigRecord::smsSaveLocation() const
{
    return static_cast<char>(platform::readU8(m_bytes, kSmsSaveLocation));
}

void AllConfigRecord::setSmsSaveLocation(char digit)
{
    platform::writeU8(m_bytes, kSmsSaveLocation, static_cast<std::uint8_t>(digit));
}

std::uint8_t AllConfigRecord::soundOff(SoundSlot slot) const
{
    return platform::readU8(m_bytes, soundOffOffset(slot));
}

void AllConfigRecord::setSoundOff(SoundSlot slot, std::uint8_t off)
{
    platform::writeU8(m_bytes, soundOffOffset(slot), off);
}

std::string AllConfigRecord::soundPath(SoundSlot slot) const
{
    // Adding one skips the slot's off flag, so the path starts on the next byte.
    return platform::readText(bytes().subspan(soundOffOffset(slot) + 1, kSoundPathWidth));
}

void AllConfigRecord::setSoundPath(SoundSlot slot, std::string_view path)
{
    platform::writeText(bytes().subspan(soundOffOffset(slot) + 1, kSoundPathWidth), path);
}

std::uint8_t AllConfigRecord::pinRequestEnabled() const { return platform::readU8(m_bytes, kPinRequestEnabled); }
void AllConfigRecord::setPinRequestEnabled(std::uint8_t enabled) { platform::writeU8(m_bytes, kPinRequestEnabled, enabled); }
std::uint32_t AllConfigRecord::smsReference() const { return platform::readU32Le(m_bytes, kSmsReference); }
void AllConfigRecord::setSmsReference(std::uint32_t counter) { platform::writeU32Le(m_bytes, kSmsReference, counter); }
std::uint8_t AllConfigRecord::callerIdentification() const { return platform::readU8(m_bytes, kCallerIdentification); }
void AllConfigRecord::setCallerIdentification(std::uint8_t on) { platform::writeU8(m_bytes, kCallerIdentification, on); }
