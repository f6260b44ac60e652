/*
 * Holds the process-wide settings that a start reads: the device spec (default "auto"), the
 * database path and an optional SMS configuration. Each accessor locks the mutex and returns a
 * copy, so a reader never shares storage that another thread may replace.
 */
#include "devengine/engine/EngineSettings.h"

namespace devengine {

EngineSettings& EngineSettings::instance()
{
    static EngineSettings settings;
    return settings;
}

void EngineSettings::setDeviceSpec(std::string spec)
{
    std::lock_guard lock(m_mutex);
    m_deviceSpec = std::move(spec);
}

std::string EngineSettings::deviceSpec() const
{
    std::lock_guard lock(m_mutex);
    return m_deviceSpec;
}

void EngineSettings::setDatabasePath(std::string path)
{
    std::lock_guard lock(m_mutex);
    m_databasePath = std::move(path);
}

std::string EngineSettings::databasePath() const
{
    std::lock_guard lock(m_mutex);
    return m_databasePath;
}

void EngineSettings::setSmsConfig(const MEC_SmsConfigRecord& config)
{
    std::lock_guard lock(m_mutex);
    m_smsConfig = config;
}

std::optional<MEC_SmsConfigRecord> EngineSettings::smsConfig() const
{
    std::lock_guard lock(m_mutex);
    // nullopt until the program has called setSmsConfig.
    return m_smsConfig;
}

} // namespace devengine
