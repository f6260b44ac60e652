#pragma once

#include "sound/AutostartEntry.h"

#include <QString>

#include <string>

// The three options of the sound page as app.ini keeps them.
struct StartupOptionValues {
    bool launchAtLogin = false;
    bool autoConnect = false;
    bool autoCheckUpdate = false;
};

// Owns the start-up options apart from the page: app.ini's three options, update.ini's
// "UseUpdate" and the autostart entry, which mirrors the launch option both ways.
class StartupOptions {
public:
    // appIni and updateIni: the ini files' paths; program: what the entry starts when app.ini
    // names no program of its own.
    StartupOptions(std::string appIni, std::string updateIni, AutostartEntry entry, QString program);

    // At the page's creation: with "check start-up" set, the launch option takes the entry's
    // presence and the request is cleared.
    void CheckStartup() const;
    // The options to show; the launch option is the entry's presence (app.ini follows it when
    // the entry was added or removed outside the program).
    StartupOptionValues Read() const;
    // Writes the options, "UseUpdate", and writes or removes the entry; false when the entry
    // could not be changed.
    bool Apply(const StartupOptionValues& values) const;

    const AutostartEntry& Entry() const { return m_entry; }

private:
    std::string m_appIni;
    std::string m_updateIni;
    AutostartEntry m_entry;
    QString m_program;
};
