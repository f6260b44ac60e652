#include "settings/BackupRules.h"

#include <QDir>
#include <QFileInfo>

namespace backup_rules {

QString BackupPath(const QString& chosen)
{
    if (chosen.size() < 5 || !chosen.endsWith(QLatin1String(".dat")))
        return chosen + QLatin1String(".dat");
    return chosen;
}

QString RestorePath(const QString& chosen)
{
    // Only the file's own name counts: folders such as ~/.local hold dots too.
    if (!QFileInfo(chosen).fileName().contains(QLatin1Char('.')))
        return chosen + QLatin1String(".dat");
    return chosen;
}

bool IsEngineDatabase(const QString& path, const QString& databasePath)
{
    const QString own = databasePath;
    const QFileInfo chosen(path);
    // The same file under another spelling (a link, "./") is the same database.
    if (chosen.exists() && QFileInfo::exists(own))
        return chosen.canonicalFilePath() == QFileInfo(own).canonicalFilePath();
    return QDir::cleanPath(chosen.absoluteFilePath()) == QDir::cleanPath(own);
}

} // namespace backup_rules
