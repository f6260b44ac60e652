/*
 * Reads the dial-up settings from the application's ini file, each key falling back to a default
 * when unset: the data port, pppd's programs and roots, and the folder for the per-dial files. The
 * data-port fallback is a function installed at run time and kept in a function-local static.
 */
#include "dataconn/DataPortChoice.h"

#include "platform/core/ProfileIni.h"

#include <QStandardPaths>

namespace {

std::function<std::string()>& source()
{
    static std::function<std::string()> s;
    return s;
}

std::string iniText(const std::string& ini, const char* section, const char* key, const std::string& fallback)
{
    // An empty value counts as unset and yields the fallback, whether the key is absent or set
    // blank.
    const std::string value = platform::GetPrivateProfileString(section, key, "", 1024, ini);
    return value.empty() ? fallback : value;
}

} // namespace

std::string ChooseDataPort(const std::string& appIniPath)
{
    const std::string configured = iniText(appIniPath, "device", "DataPort", "");
    if (!configured.empty())
        return configured;
    // When no source is installed, the port is an empty string.
    return source() ? source()() : std::string();
}

void SetDataPortSource(std::function<std::string()> s)
{
    source() = std::move(s);
}

platform::dialup::PppPaths ChoosePppPaths(const std::string& ini)
{
    platform::dialup::PppPaths p;
    p.pppd = iniText(ini, "dialup", "Pppd", p.pppd);
    p.chat = iniText(ini, "dialup", "Chat", p.chat);
    p.netRoot = iniText(ini, "dialup", "NetRoot", p.netRoot);
    p.runRoot = iniText(ini, "dialup", "RunRoot", p.runRoot);
    return p;
}

std::string ChooseDialDataDir(const std::string& ini)
{
    const std::string base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    return iniText(ini, "dialup", "DataDir", base + "/ModemDesk/ppp");
}
