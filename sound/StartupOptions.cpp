/*
 * Keeps the start-up options as a "yes" key under named sections of app.ini, and keeps app.ini's
 * launch flag in step with the autostart entry. Read treats the entry's existence as the truth.
 * Apply writes the ini files first, then creates or removes the entry, and returns only the
 * entry's result.
 */
#include "sound/StartupOptions.h"

#include "platform/core/ProfileIni.h"
#include "ui_common/MsgId.h"
#include "ui_common/TResStringManager.h"

#include <QDir>
#include <QFileInfo>

namespace {

// These strings are section names; each flag is the key kYes inside its section.
const char kLaunch[] = "launch automatically at Windows start-up";
const char kConnect[] = "automatically connect to the internet";
const char kUpdate[] = "automatically check for updates at start-up";
const char kCheckStartup[] = "check start-up";
const char kYes[] = "yes";

// A missing key reads as 0, which means off.
bool ReadFlag(const char* section, const std::string& path)
{
    return platform::GetPrivateProfileInt(section, kYes, 0, path) != 0;
}

void WriteFlag(const char* section, bool on, const std::string& path)
{
    platform::WritePrivateProfileString(section, kYes, on ? "1" : "0", path);
}

} // namespace

StartupOptions::StartupOptions(std::string appIni, std::string updateIni, AutostartEntry entry, QString program)
    : m_appIni(std::move(appIni))
    , m_updateIni(std::move(updateIni))
    , m_entry(std::move(entry))
    , m_program(std::move(program))
{
}

void StartupOptions::CheckStartup() const
{
    // The request acts once: it copies the entry's presence into the launch flag and then clears
    // itself.
    if (platform::GetPrivateProfileInt(kCheckStartup, kYes, 0, m_appIni) == 0)
        return;
    WriteFlag(kLaunch, m_entry.Exists(), m_appIni);
    WriteFlag(kCheckStartup, false, m_appIni);
}

StartupOptionValues StartupOptions::Read() const
{
    StartupOptionValues values;
    values.launchAtLogin = m_entry.Exists();
    // app.ini is written only when its flag disagrees with the entry.
    if (ReadFlag(kLaunch, m_appIni) != values.launchAtLogin)
        WriteFlag(kLaunch, values.launchAtLogin, m_appIni);
    values.autoConnect = ReadFlag(kConnect, m_appIni);
    values.autoCheckUpdate = ReadFlag(kUpdate, m_appIni);
    return values;
}

bool StartupOptions::Apply(const StartupOptionValues& values) const
{
    // update.ini keeps its own key for the update check, written next to app.ini's flag.
    platform::WritePrivateProfileString("CONFIG", "UseUpdate", values.autoCheckUpdate ? "1" : "0", m_updateIni);
    WriteFlag(kLaunch, values.launchAtLogin, m_appIni);
    WriteFlag(kConnect, values.autoConnect, m_appIni);
    WriteFlag(kUpdate, values.autoCheckUpdate, m_appIni);
    // Remove reports true when no entry is left, including when none existed.
    if (!values.launchAtLogin)
        return m_entry.Remove();

    // A program named in app.ini starts from the program's folder; without one, this program.
    const QString programFolder = QFileInfo(m_program).absolutePath();
    const std::string exe = platform::GetPrivateProfileString("EXE Name", "EXE", "", 255, m_appIni);
    const std::string name = platform::GetPrivateProfileString("EXE Name", "Name", "", 255, m_appIni);
    // An empty value or "0" means no program is named. A named program is resolved against this
    // program's folder. For example, /opt/x/bin/prog with EXE "helper" gives /opt/x/bin/helper,
    // run in /opt/x/bin.
    const QString target = exe.empty() || exe == "0" ? m_program
                                                     : QDir(programFolder).filePath(QString::fromStdString(exe));
    // The name follows the same rule, falling back to the program's resource string.
    const QString description = name.empty() || name == "0" ? GetString(1001_msg) : QString::fromStdString(name);
    return m_entry.Write(description, target, programFolder);
}
