/*
 * Drives the update check from a one-second timer. The launcher reads update.ini at construction,
 * and the timer starts only if the check is enabled. Each tick asks the launcher to wait, stop, or
 * stop and check; a due check writes UpdateNow as "0" to the ini, then opens the release page.
 */
#include "settings/Ui_updatefrm.h"

#include "platform/core/ProfileIni.h"

#include <QDesktopServices>

TSetDownloadForm::TSetDownloadForm(QWidget* mainWindow, std::string updateIni, QUrl releasePage)
    : QWidget(mainWindow, Qt::Window)
    , m_updateIni(std::move(updateIni))
    , m_releasePage(std::move(releasePage))
    , m_open([](const QUrl& url) { QDesktopServices::openUrl(url); })
    , m_today([] { return QDate::currentDate(); })
{
    setObjectName(QStringLiteral("TSetDownloadForm"));
    hide();
    secondTimer.setInterval(1000);
    connect(&secondTimer, &QTimer::timeout, this, &TSetDownloadForm::secondTimerTimer);
    m_launcher.ReadSettings(m_updateIni);
    if (m_launcher.Enabled())
        secondTimer.start();
}

void TSetDownloadForm::StartCheck(bool on)
{
    // The count is reset for both start and stop, so a restarted check waits the full delay again.
    m_launcher.ResetTicks();
    if (on)
        secondTimer.start();
    else
        secondTimer.stop();
}

void TSetDownloadForm::secondTimerTimer()
{
    switch (m_launcher.OnTick(m_today())) {
    case UpdateLauncher::Tick::Wait:
        return;
    case UpdateLauncher::Tick::StopNotDue:
        secondTimer.stop();
        return;
    case UpdateLauncher::Tick::StopAndCheck:
        secondTimer.stop();
        // Written before the page opens, so the ini is updated even if opening does nothing.
        platform::WritePrivateProfileString("CONFIG", "UpdateNow", "0", m_updateIni);
        m_open(m_releasePage);
        return;
    }
}
