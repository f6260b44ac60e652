#include "sound/AutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// One argument of an Exec line: quoted, with the characters the desktop entry format reserves
// inside quotes escaped, and '%' doubled so it is not read as a field code.
QString ExecArgument(const QString& text)
{
    QString quoted;
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    // The file is parsed as a string first, where a backslash escapes too.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A value on one line: line breaks would end the entry's line.
QString OneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

AutostartEntry::AutostartEntry(QString folder, QString fileName)
    : m_folder(std::move(folder))
    , m_fileName(std::move(fileName))
{
}

AutostartEntry AutostartEntry::ForUser()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return AutostartEntry(QDir(config).filePath(QStringLiteral("autostart")), QStringLiteral("modemdesk.desktop"));
}

QString AutostartEntry::Path() const
{
    return QDir(m_folder).filePath(m_fileName);
}

bool AutostartEntry::Exists() const
{
    return QFile::exists(Path());
}

bool AutostartEntry::Write(const QString& name, const QString& program, const QString& workingDirectory) const
{
    if (!QDir().mkpath(m_folder))
        return false;
    QSaveFile file(Path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2\n"
                                         "Path=%3\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(OneLine(name), OneLine(ExecArgument(program)), OneLine(workingDirectory));
    file.write(entry.toUtf8());
    return file.commit();
}

bool AutostartEntry::Remove() const
{
    return !Exists() || QFile::remove(Path());
}
