#include "app/status/AutoConnectRule.h"

#include "platform/core/ProfileIni.h"

#include <sys/stat.h>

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

AutomaticConnection::FileStamp AutomaticConnection::StampOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    constexpr long long kNanoseconds = 1000000000LL;
    return {info.st_dev, info.st_ino, info.st_size,
            static_cast<long long>(info.st_ctim.tv_sec) * kNanoseconds + info.st_ctim.tv_nsec,
            static_cast<long long>(info.st_mtim.tv_sec) * kNanoseconds + info.st_mtim.tv_nsec};
}

bool AutomaticConnection::Run(const std::string& appIniPath, const std::function<bool()>& start)
{
    if (appIniPath != m_path) {
        m_path = appIniPath;
        m_declinedAt.reset();
    }
    const FileStamp before = StampOf(appIniPath);
    if (m_declinedAt == before)
        return false;
    bool asked = false;
    const bool connected = RunAutomaticConnection(appIniPath, [&] {
        asked = true;
        return start();
    });
    // Said no by the file itself: the same file says no again. A connection that did not begin
    // is asked for again at the next report.
    if (!asked)
        m_declinedAt = before;
    else
        m_declinedAt.reset();
    return connected;
}
