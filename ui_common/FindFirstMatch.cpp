/*
 * Returns the path of the first file in a folder that matches a wildcard, with names sorted by
 * QDir::Name.
 */
#include "ui_common/FindFirstMatch.h"

#include <QDir>

QString FindFirstMatch(const QString& folder, const QString& pattern)
{
    if (folder.isEmpty() || pattern.isEmpty())
        return {};
    const QDir dir(folder);
    const QStringList names = dir.entryList({pattern}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        return {};
    // "/data" and "a.txt" give "/data/a.txt", and "/data/" gives the same.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return prefix + names.first();
}
