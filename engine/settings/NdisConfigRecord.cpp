/*
 * Reads and writes the name in the first 20 bytes and the in-use flag as a little-endian 32-bit
 * value at offset 400.
 */
#include "engine/settings/NdisConfigRecord.h"

namespace {

constexpr std::size_t kInUse = 400;

} // namespace

std::string NdisConfigRecord::name() const
{
    return platform::readText(bytes().first(kNameWidth));
}

void NdisConfigRecord::setName(std::string_view name)
{
    platform::writeText(bytes().first(kNameWidth), name);
}

std::uint32_t NdisConfigRecord::inUse() const
{
    return platform::readU32Le(m_bytes, kInUse);
}

void NdisConfigRecord::setInUse(std::uint32_t inUse)
{
    platform::writeU32Le(m_bytes, kInUse, inUse);
}
