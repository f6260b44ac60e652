/*
 * Picks the modem device name and reads the scenario of a simulated card.
 */
#include "app/DeviceChoice.h"

#include "platform/core/ProfileIni.h"

namespace {

constexpr std::size_t kMaxDeviceBytes = 1024;

} // namespace

std::string ChooseDevice(const char* environmentValue, const std::string& appIniPath)
{
    // A null or empty environment value falls through to app.ini, and an empty ini value becomes
    // "auto".
    if (environmentValue && *environmentValue)
        return environmentValue;
    std::string configured =
        platform::GetPrivateProfileString("device", "AtPort", "", kMaxDeviceBytes, appIniPath);
    return configured.empty() ? "auto" : configured;
}

std::string SimScenarioOf(const std::string& device)
{
    const std::string prefix = "sim:";
    // Only names longer than the prefix give a scenario: "sim:busy" gives "busy", while "sim" and
    // "sim:" give "ready".
    if (device.compare(0, prefix.size(), prefix) == 0 && device.size() > prefix.size())
        return device.substr(prefix.size());
    return "ready";
}
