#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

// The call screen's levels file volconfig.ran: three little-endian int32 values, the microphone
// bar's position (0-3), the earphone bar's (0-5) and the earphone position noted when a call
// was last dialled. A missing file is created with 2, 2, 2.
struct VolumeLevels {
    std::int32_t micLevel = 2;
    std::int32_t earLevel = 2;
    std::int32_t earLevelAtDial = 2;
};

class VolumeFile {
public:
    static constexpr std::size_t kSize = 12;

    explicit VolumeFile(std::filesystem::path path)
        : m_path(std::move(path))
    {
    }

    const std::filesystem::path& Path() const { return m_path; }
    bool Exists() const;
    // The levels in the file; nothing when it is missing or short.
    std::optional<VolumeLevels> Read() const;
    // Rewrites the whole file; false when it could not be written.
    bool Write(const VolumeLevels& levels) const;
    // Creates the file with the defaults; false when it could not be.
    bool CreateDefaults() const { return Write(VolumeLevels{}); }

private:
    std::filesystem::path m_path;
};

// The earphone bar's position (0-5) for a volume on the engine's scale: 0, 56, 111, 155, 205
// and 255 are positions 0 to 5; anything else is 0.
int EarphonePosition(std::int32_t engineVolume);
