#pragma once

#include "devengine/devctl.h"

#include <mutex>
#include <optional>
#include <string>

namespace devengine {

// Owns the choices the program makes before or between engine runs: which device to use, where
// db.dat lives and the SMS settings (which the program hands over before the engine starts).
class EngineSettings {
public:
    static EngineSettings& instance();

    void setDeviceSpec(std::string spec);
    std::string deviceSpec() const;

    // The database file the next start opens; empty for db.dat in the working directory.
    void setDatabasePath(std::string path);
    std::string databasePath() const;

    void setSmsConfig(const MEC_SmsConfigRecord& config);
    std::optional<MEC_SmsConfigRecord> smsConfig() const;

private:
    mutable std::mutex m_mutex;
    std::string m_deviceSpec = "auto";
    std::string m_databasePath;
    std::optional<MEC_SmsConfigRecord> m_smsConfig;
};

} // namespace devengine
