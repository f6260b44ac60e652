#pragma once

#include <QString>

// Owns the desktop's autostart entry of the program: a .desktop file in the XDG autostart
// folder that starts the program when the user logs in.
class AutostartEntry {
public:
    // The entry fileName in folder.
    AutostartEntry(QString folder, QString fileName);
    // The user's own entry: $XDG_CONFIG_HOME/autostart (~/.config/autostart), "modemdesk.desktop".
    static AutostartEntry ForUser();

    QString Path() const;
    bool Exists() const;
    // Writes the entry (replacing it) that starts program in workingDirectory under name;
    // false when it could not be written.
    bool Write(const QString& name, const QString& program, const QString& workingDirectory) const;
    // Removes the entry; true when none is left.
    bool Remove() const;

private:
    QString m_folder;
    QString m_fileName;
};
