// The program's start without a skin: the main window is on screen before the other windows are
// made behind it, the Internet page of its first showing opens once they exist, and the card's
// states reach every window only after all of them exist.
#include "MainTestSupport.h"

#include "app/AppStartup.h"
#include "app/Ui_mainfrm.h"
#include "app/pages/AppWindows.h"
#include "controls/TImButton.h"
#include "controls/TImPanel.h"
#include "dataconn/Ui_dataconnect.h"
#include "ui_common/ScriptedDialogService.h"

#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Notes, when the main window is first shown, whether its pages exist yet.
class FirstShowWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !shown && watched->objectName() == QLatin1String("Mainform")) {
            shown = true;
            pagesExisted = watched->findChild<QWidget*>(QStringLiteral("TData_connectform")) != nullptr;
        }
        return false;
    }

    bool shown = false;
    bool pagesExisted = false;
};

TEST(StartupOrderTest, WithoutASkinTheMainWindowIsOnScreenBeforeTheOtherWindows)
{
    const QTemporaryDir noSkin;
    ScriptedDialogService dialogs;
    SimulatedEngine sim("ready");
    {
        AppStartup startup("modemdesk-test-order-" + std::to_string(QCoreApplication::applicationPid()));
        FirstShowWatch watch;
        qApp->installEventFilter(&watch);
        startup.CreateWindows(noSkin.path());
        qApp->removeEventFilter(&watch);

        TMainform& mainform = *startup.Mainform();
        EXPECT_TRUE(watch.shown);
        EXPECT_FALSE(watch.pagesExisted);
        EXPECT_TRUE(mainform.isVisible());
        auto* internet = qobject_cast<TData_connectform*>(startup.Windows()->Window(QStringLiteral("TData_connectform")));
        ASSERT_NE(internet, nullptr);
        EXPECT_EQ(mainform.CurrentPage(), TMainform::Internet);
        EXPECT_TRUE(internet->isVisible());
        // Nothing the card said was handled while the windows were being made.
        EXPECT_EQ(mainform.GetDeviceState(), DeviceState::NoCard);

        ASSERT_TRUE(RunToReady(mainform, sim));
        EXPECT_TRUE(internet->ImButtonConnect()->isEnabled());
        EXPECT_TRUE(mainform.PageButton(TMainform::Account)->isEnabled());
    }
    Drain();
}

TEST(StartupOrderTest, TheCardsFirstStateWaitsForTheWindowsOfAMainWindowShownFirst)
{
    ScriptedDialogService dialogs;
    SimulatedEngine sim("ready");
    {
        TMainform mainform;
        mainform.ShowNow();
        Drain(); // the engine has started and its answer is in
        EXPECT_EQ(mainform.GetDeviceState(), DeviceState::NoCard);

        AppWindows windows(&mainform, mainform.ContentPanel(), mainform.DataEnvironment());
        mainform.SetWindows(&windows);
        ASSERT_TRUE(RunToReady(mainform, sim));
        auto* internet = qobject_cast<TData_connectform*>(windows.Window(QStringLiteral("TData_connectform")));
        ASSERT_NE(internet, nullptr);
        EXPECT_TRUE(internet->isVisible());
        EXPECT_TRUE(internet->ImButtonConnect()->isEnabled());
        mainform.SetWindows(nullptr);
    }
    Drain();
}

} // namespace
