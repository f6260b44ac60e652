#include "app/status/AutoConnectRule.h"

#include "platform/core/ProfileIni.h"

bool RunAutomaticConnection(const std::string& appIniPath, const std::function<bool()>& start)
{
    const char* autoSection = "automatically connect to the internet";
    const char* firstSection = "first connect to the internet";
    if (platform::GetPrivateProfileInt(autoSection, "yes", 0, appIniPath) != 1)
        return false;
    if (platform::GetPrivateProfileInt(firstSection, "yes", 0, appIniPath) != 1)
        return false;
    // A connection that did not begin leaves the key for the next packet-service report.
    if (!start())
        return false;
    return platform::WritePrivateProfileString(firstSection, "yes", "0", appIniPath);
}
