/*
 * Drives one run of the program from start to exit. Run first checks that the texts loaded and
 * that no other copy holds the single-instance lock. SelectDevice then picks the modem and sets
 * where the data port comes from, and CreateWindows builds the splash, the main window and the
 * other windows while a skin manager lives on its stack. The Qt message loop runs until the main
 * window's CloseAccepted queues a quit, and the destructor tears down in the reverse order, with
 * the simulated card last.
 */
#include "app/AppStartup.h"

#include "app/DeviceChoice.h"
#include "app/Ui_mainfrm.h"
#include "app/Ui_startfrm.h"
#include "app/pages/AppWindows.h"
#include "controls/TImPanel.h"
#include "engine/card/CardEngine.h"
#include "dataconn/DataPortChoice.h"
#include "modemsim/transport/InProcessCard.h"
#include "platform/FaceManager.h"
#include "platform/TerminationSignals.h"
#include "ui_common/DialogService.h"
#include "ui_common/MsgId.h"
#include "ui_common/TResStringManager.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include <cstdlib>

namespace {

constexpr int kSkinMode = 1;
constexpr int kSkinSet = 2;

} // namespace

AppStartup::AppStartup(const std::string& mutexName)
    : m_lock(mutexName)
{
}

AppStartup::~AppStartup()
{
    // The windows made after the main window go first, the main window shuts the engine down,
    // and only then may the simulated card go.
    m_windows.reset();
    m_mainform.reset();
    // Cleared before m_simCard is reset because the source installed by SelectDevice for a
    // simulated card holds a raw pointer to that card.
    SetDataPortSource({});
    m_simCard.reset();
}

bool AppStartup::RefuseSecondInstance(platform::SingleInstanceLock& lock, const QString& title,
                                      const QString& alreadyRunning)
{
    using Outcome = platform::SingleInstanceLock::Outcome;
    const Outcome outcome = lock.acquire();
    if (outcome == Outcome::Acquired)
        return false;
    // Only Acquired answers false; HeldElsewhere gets an information box with alreadyRunning, and
    // every other outcome gets a critical box naming the lock file path and the lock's error text
    // in parentheses.
    const bool held = outcome == Outcome::HeldElsewhere;
    const QString text = held ? alreadyRunning
                              : GetString(9200_msg) + QString::fromStdString(lock.lockFilePath()) + QStringLiteral(" (")
                                    + QString::fromStdString(lock.error()) + QStringLiteral(")");
    QMessageBox box(held ? QMessageBox::Information : QMessageBox::Critical, title, text, QMessageBox::Ok);
    box.setProperty("messageText", text);
    GetDialogService().ExecModal(box);
    return true;
}

bool AppStartup::RefuseWithoutTexts()
{
    const TResStringManager& texts = ResStringManager();
    if (texts.IsLoaded())
        return false;
    // Built from a literal plus LoadProblem because no loaded text exists to take it from.
    const QString text = QStringLiteral("ModemDesk cannot start without its texts. ") + texts.LoadProblem();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("ModemDesk"), text, QMessageBox::Ok);
    box.setProperty("messageText", text);
    GetDialogService().ExecModal(box);
    return true;
}

void AppStartup::SelectDevice()
{
    // The environment value wins over app.ini beside the executable, which wins over "auto".
    const std::string device =
        ChooseDevice(std::getenv("MODEMDESK_DEVICE"), TMainform::BesideExecutable("app.ini"));
    // A sim spec gets an in-process card kept in m_simCard, and the source asks that card for its
    // port at call time; any other device name is captured by value and mapped through
    // CardDataPort at call time.
    if (modemsim::InProcessCard::isSimSpec(device)) {
        m_simCard = modemsim::installInProcessCard(SimScenarioOf(device));
        SetDataPortSource([card = m_simCard.get()] { return card->dataPortPath(); });
    } else {
        SetDataPortSource([device] { return CardDataPort(device); });
    }
    // Runs before CreateWindows, so the engine started while the main window is constructed
    // already sees the chosen device.
    SelectCardDevice(device);
}

void AppStartup::CreateWindows(const QString& imageRoot)
{
    // The skin manager lives only for this call; setFaceManager publishes its address so the
    // windows built below can take images from it.
    FaceManager skin(imageRoot);
    skin.SetMode(kSkinMode);
    TStartForm* splash = nullptr;
    // The splash is made only when skin set kSkinSet loads; otherwise splash stays null and the
    // main window shows itself below.
    const bool skinLoaded = skin.LoadSkin(kSkinSet);
    // The windows take their skin images while the skin manager exists.
    setFaceManager(&skin);
    if (skinLoaded) {
        splash = new TStartForm;
        splash->ShowNow();
    }

    m_mainform = std::make_unique<TMainform>();
    // The main window keeps the splash and hides and deletes it in its first start-timer step.
    m_mainform->SetSplash(splash);
    // Centres on the primary screen's available area: with an area centred at (960,520) and a
    // window whose rect centre is (w/2,h/2), the top-left lands at (960-w/2, 520-h/2).
    if (const QScreen* screen = QApplication::primaryScreen())
        m_mainform->move(screen->availableGeometry().center() - m_mainform->rect().center());
    // Without a splash the main window is the first thing the user sees: it is on screen before
    // the other windows are made behind it. No message is handled before they all exist.
    if (!splash)
        m_mainform->ShowNow();
    // AppWindows gets the main window, its content panel to hold the pages, and the
    // data-connection environment read from app.ini.
    m_windows = std::make_unique<AppWindows>(m_mainform.get(), m_mainform->ContentPanel(), m_mainform->DataEnvironment());
    // SetWindows registers the windows' message handlers after the main window's own and delivers
    // any engine start result held while the windows did not exist.
    m_mainform->SetWindows(m_windows.get());

    // The skin is released and the global pointer cleared before skin leaves scope, so no window
    // is left holding the address of the destroyed manager.
    skin.Release();
    setFaceManager(nullptr);
}

int AppStartup::Run()
{
    // Texts are checked first because the lock messages below come from GetString.
    if (RefuseWithoutTexts())
        return 1;
    const QString title = GetString(1185_msg);
    const QString alreadyRunning = GetString(9_msg);
    // Exit code 0 when the lock reports no error text, which the header gives for another running
    // copy; an error text gives 1.
    if (RefuseSecondInstance(m_lock, title, alreadyRunning))
        return m_lock.error().empty() ? 0 : 1;

    SelectDevice();
    QApplication::setApplicationDisplayName(title);
    // With the tray keeping the program alive while the window is hidden, only CloseAccepted ends
    // the loop.
    QApplication::setQuitOnLastWindowClosed(false);
    CreateWindows();
    // Queued, so quit runs after closeEvent and LeaveCardAndEnd have returned.
    QObject::connect(m_mainform.get(), &TMainform::CloseAccepted, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // The termination watcher lives on Run's stack for as long as exec runs; a request goes to
    // CloseForSessionEnd, which skips the close question.
    platform::TerminationSignals termination;
    QObject::connect(&termination, &platform::TerminationSignals::Requested, m_mainform.get(),
                     &TMainform::CloseForSessionEnd);
    return QApplication::exec();
}
