#pragma once

#include "settings/UpdateSchedule.h"

#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <string>

// Owns the update launcher: a hidden window with the one-second timer that, about two minutes
// after the automatic check was switched on, decides from update.ini whether a check is due and
// then opens the program's release page with the desktop's default handler.
class TSetDownloadForm : public QWidget {
    Q_OBJECT

public:
    // updateIni: update.ini's path; releasePage: the address the check opens.
    TSetDownloadForm(QWidget* mainWindow, std::string updateIni, QUrl releasePage);

    // How the page is opened; tests record it. A desktop without a handler is ignored.
    void SetOpener(std::function<void(const QUrl&)> opener) { m_open = std::move(opener); }
    // The day the due check counts from; tests fix it.
    void SetToday(std::function<QDate()> today) { m_today = std::move(today); }

    // The sound page's Apply: starts or stops the check, counting from zero either way.
    void StartCheck(bool on);

    void secondTimerTimer();
    bool IsTimerRunning() const { return secondTimer.isActive(); }
    const UpdateLauncher& Launcher() const { return m_launcher; }
    const QUrl& ReleasePage() const { return m_releasePage; }

    QTimer secondTimer;

private:
    std::string m_updateIni;
    QUrl m_releasePage;
    UpdateLauncher m_launcher;
    std::function<void(const QUrl&)> m_open;
    std::function<QDate()> m_today;
};
