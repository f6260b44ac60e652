#include "app/status/AutoConnectRule.h"

#include "platform/core/ProfileIni.h"

bool TakeAutomaticConnection(const std::string& appIniPath)
{
    const char* autoSection = "automatically connect to the internet";
    const char* firstSection = "first connect to the internet";
    if (platform::GetPrivateProfileInt(autoSection, "yes", 0, appIniPath) != 1)
        return false;
    if (platform::GetPrivateProfileInt(firstSection, "yes", 0, appIniPath) != 1)
        return false;
    // Only connect when the flag could be cleared, or every report would connect again.
    return platform::WritePrivateProfileString(firstSection, "yes", "0", appIniPath);
}
