#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

namespace test_support {

// With MODEMDESK_SHOTS_DIR set, saves a picture of window there as name.png, to look at.
inline void SaveShotIfAsked(QWidget& window, const QString& name)
{
    const QString dir = qEnvironmentVariable("MODEMDESK_SHOTS_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    window.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace test_support
