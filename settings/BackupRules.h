#pragma once

#include <QString>

// The file names of the engine database's backup and restore, apart from the dialogs.
namespace backup_rules {

// A backup name shorter than 5 characters or not ending in ".dat" gets ".dat".
QString BackupPath(const QString& chosen);
// A restore file name without any "." gets ".dat"; another extension is used as chosen.
QString RestorePath(const QString& chosen);
// Whether path is the engine's own database, at databasePath.
bool IsEngineDatabase(const QString& path, const QString& databasePath);

} // namespace backup_rules
