/*
 * Finds the first *.html file in the help folder and hands its absolute path to the desktop's
 * default handler.
 */
#include "app/navigation/HelpLauncher.h"

#include "platform/core/AppDirectory.h"
#include "ui_common/FindFirstMatch.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

QString HelpFilePath(const QString& helpFolder)
{
    // An empty argument means the help folder of the application directory.
    const QString folder = helpFolder.isEmpty() ? QString::fromStdString(platform::appFile("help").string()) : helpFolder;
    const QString path = FindFirstMatch(folder, QStringLiteral("*.html"));
    // The path is made absolute so the file URL does not depend on the working directory.
    return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

bool LaunchHelp(const QString& helpFolder)
{
    const QString path = HelpFilePath(helpFolder);
    if (path.isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
