/*
 * Stores three levels as little-endian 32-bit values at offsets 0, 4 and 8 of a 12-byte file.
 * Write always rewrites the whole file atomically, and Read accepts only a file of at least 12
 * bytes.
 */
#include "voice/VolumeFile.h"

#include "platform/core/RecordFile.h"

#include <array>

bool VolumeFile::Exists() const
{
    std::error_code error;
    // Uses the error_code overload, so a path that cannot be checked gives false rather than an
    // exception.
    return std::filesystem::is_regular_file(m_path, error);
}

std::optional<VolumeLevels> VolumeFile::Read() const
{
    const auto bytes = platform::readFileHead(m_path, kSize);
    // Only the first kSize bytes are read, so any extra bytes after them are ignored.
    if (!bytes || bytes->size() < kSize)
        return std::nullopt;
    VolumeLevels levels;
    // The unsigned value is reinterpreted as signed, so bytes FF FF FF FF read as -1.
    levels.micLevel = static_cast<std::int32_t>(platform::readU32Le(*bytes, 0));
    levels.earLevel = static_cast<std::int32_t>(platform::readU32Le(*bytes, 4));
    levels.earLevelAtDial = static_cast<std::int32_t>(platform::readU32Le(*bytes, 8));
    return levels;
}

bool VolumeFile::Write(const VolumeLevels& levels) const
{
    platform::Bytes bytes(kSize, 0);
    platform::writeU32Le(bytes, 0, static_cast<std::uint32_t>(levels.micLevel));
    platform::writeU32Le(bytes, 4, static_cast<std::uint32_t>(levels.earLevel));
    platform::writeU32Le(bytes, 8, static_cast<std::uint32_t>(levels.earLevelAtDial));
    return platform::writeFileAtomically(m_path, bytes);
}

int EarphonePosition(std::int32_t engineVolume)
{
    static constexpr std::array<std::int32_t, 6> kScale{0, 56, 111, 155, 205, 255};
    // Only exact matches count: 111 gives 2, but 110 gives 0 rather than the nearest position.
    for (std::size_t i = 0; i < kScale.size(); ++i) {
        if (kScale[i] == engineVolume)
            return static_cast<int>(i);
    }
    return 0;
}
