#include "app/navigation/HelpLauncher.h"

#include "ui_common/FindFirstMatch.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

QString HelpFilePath(const QString& helpFolder)
{
    const QString path = FindFirstMatch(helpFolder, QStringLiteral("*.html"));
    return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

bool LaunchHelp(const QString& helpFolder)
{
    const QString path = HelpFilePath(helpFolder);
    if (path.isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
