#pragma once

#include "devengine/devctl.h"

#include <mutex>
#include <optional>
#include <string>

namespace devengine {

// Owns the choices the program makes before or between engine runs: which device to use and
// the SMS settings (which the program hands over before the engine starts).
class EngineSettings {
public:
    static EngineSettings& instance();

    void setDeviceSpec(std::string spec);
    std::string deviceSpec() const;

    void setSmsConfig(const MEC_SmsConfigRecord& config);
    std::optional<MEC_SmsConfigRecord> smsConfig() const;

private:
    mutable std::mutex m_mutex;
    std::string m_deviceSpec = "auto";
    std::optional<MEC_SmsConfigRecord> m_smsConfig;
};

} // namespace devengine
