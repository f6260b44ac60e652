#pragma once

#include <array>
#include <cstdint>

// Owns the supply ring (five samples, warm-up averaging) and the low-supply warning counter,
// and turns each new sample into what the status bar must do.
class SupplyMonitor {
public:
    enum class Action {
        RadioOffEmpty, // average or sample 0: radio off, notice 1151
        RadioOffLow,   // average 1 to 175: radio off, notice 1152
        Warn,          // average 176 to 183: image 1, notice 1153 when the counter was 0
        Low,           // average 176 to 183 after the warning: image 1 only
        Image,         // image index in Step::image
        Hide,          // average above 255: hide the supply icon
        None,          // a negative average: a reading that means nothing
    };

    struct Step {
        Action action;
        int image = 0;
        int average = 0;
    };

    // Stores sample in the ring and returns what to show for the new average.
    Step AddSample(std::int32_t sample);
    // Averages over the filled slots again until the last slot has been filled once more.
    void RestartWarmUp() { m_warmingUp = true; }
    bool IsWarmingUp() const { return m_warmingUp; }
    int WarningCounter() const { return m_warnings; }

    static constexpr int kSlots = 5;

private:
    std::array<std::int32_t, kSlots> m_ring{};
    int m_position = 0;
    bool m_warmingUp = true;
    int m_warnings = 0;
};
