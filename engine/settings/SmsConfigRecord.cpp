/*
 * Builds the 37-byte SMS options block the device engine receives from the main settings record.
 * The centre number text fills bytes 0 to 33, and single bytes at 34, 35 and 36 hold the validity,
 * status-report and save-location values. The getters read those same positions back.
 */
#include "engine/settings/SmsConfigRecord.h"

#include "engine/settings/AllConfigRecord.h"

namespace {

constexpr std::size_t kValidity = 34;
constexpr std::size_t kStatusReportOn = 35;
constexpr std::size_t kSaveLocation = 36;

} // namespace

SmsConfigRecord SmsConfigRecord::fromAllConfig(const AllConfigRecord& allConfig)
{
    SmsConfigRecord record;
    // The centre text is written into only the first 34 bytes, and the result of writeText is not
    // checked.
    platform::writeText(platform::MutableByteView(record.m_bytes).first(kSmsCentreWidth),
                        allConfig.smsCentre());
    const std::string validity = allConfig.smsValidity();
    // Only the first character of the validity text is kept, and an empty text stores 0.
    platform::writeU8(record.m_bytes, kValidity, validity.empty() ? 0 : static_cast<std::uint8_t>(validity[0]));
    // The stored digit "0" is the choice that asks for reports.
    platform::writeU8(record.m_bytes, kStatusReportOn, allConfig.smsStatusReport() == "0" ? 1 : 0);
    // The save location is stored as a single byte through a narrowing cast.
    platform::writeU8(record.m_bytes, kSaveLocation, static_cast<std::uint8_t>(allConfig.smsSaveLocation()));
    return record;
}

std::string SmsConfigRecord::smsCentre() const
{
    return platform::readText(bytes().first(kSmsCentreWidth));
}

char SmsConfigRecord::validity() const
{
    // Returns the stored byte unchanged as a char, for example the validity digit copied by
    // fromAllConfig.
    return static_cast<char>(platform::readU8(m_bytes, kValidity));
}

std::uint8_t SmsConfigRecord::statusReportOn() const
{
    return platform::readU8(m_bytes, kStatusReportOn);
}

char SmsConfigRecord::saveLocation() const
{
    return static_cast<char>(platform::readU8(m_bytes, kSaveLocation));
}
