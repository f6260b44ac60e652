/*
 * Gives each field of the 457-byte profile record a fixed byte range and reads or writes a field's
 * zero-terminated text through that range. The fields lie back to back with no gaps: for example,
 * PdpType is bytes 439 to 443 and the next field starts at 444.
 */
#include "engine/settings/NetConfigRecord.h"

namespace {

struct FieldPlace {
    std::size_t offset;
    std::size_t width;
};

// Indexed by NetConfigRecord::Field.
constexpr FieldPlace kPlaces[] = {
    {0, 20},    // Name
    {20, 104},  // UserName
    {124, 104}, // Password
    {228, 20},  // DialNumber
    {248, 4},   // ApnMode
    {252, 104}, // Apn
    {356, 4},   // DnsMode
    {360, 25},  // PrimaryDns
    {385, 25},  // StandbyDns
    {410, 4},   // PdpAddrMode
    {414, 25},  // PdpAddress
    {439, 5},   // PdpType
    {444, 5},   // AuthType
    {449, 4},   // AskCredentials
    {453, 4},   // SaveCredentials
};

// Checks only that the last range ends exactly at kSize, so a new or resized field has to keep
// every offset in kPlaces chained to the one before it.
static_assert(kPlaces[NetConfigRecord::SaveCredentials].offset + kPlaces[NetConfigRecord::SaveCredentials].width
              == NetConfigRecord::kSize);

} // namespace

std::string NetConfigRecord::text(Field f) const
{
    return platform::readText(field(f));
}

bool NetConfigRecord::setText(Field f, std::string_view value)
{
    return platform::writeText(field(f), value);
}

platform::MutableByteView NetConfigRecord::field(Field f)
{
    // kPlaces is indexed directly by the enumerator with no range check, so f must be one of the
    // Field values.
    return bytes().subspan(kPlaces[f].offset, kPlaces[f].width);
}

platform::ByteView NetConfigRecord::field(Field f) const
{
    return bytes().subspan(kPlaces[f].offset, kPlaces[f].width);
}
