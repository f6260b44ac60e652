/*
 * Tests how the tray picks its tooltip and reacts to input. A table drives TrayTooltipFor directly
 * with a state, an image list, an icon index, a ringing flag and a data-window flag. The other
 * tests go through a TrayIcon bound to a FakeMainWindow. They check that each setter refreshes the
 * tooltip at once and that the tooltip timer follows the data connection's text. They also check
 * that the animation timer cycles the icons, and which clicks and menu entries call back into the
 * window. Expected texts are fetched by number from NumberedTexts::Text.
 */
#include "StatusTestDoubles.h"

#include "app/tray/TrayIcon.h"
#include "app/tray/TrayTooltip.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

struct TooltipRow {
    DeviceState state;
    ImageList list;
    int icon;
    bool ringing;
    bool dataWindow;
    QString expected; // empty: the tooltip stays as it is
};

TEST(TrayTooltipTest, TooltipFollowsStateAndTrayImages)
{
    NumberedTexts texts;
    const auto n = &NumberedTexts::Text;
    using enum DeviceState;
    // A state made from a plain number rather than a named one; its row expects no tooltip.
    constexpr auto unusedState = static_cast<DeviceState>(5);
    const TooltipRow rows[] = {
        {NoCard, ImageList::Main, 0, false, false, n(1163)},
        {CardFound, ImageList::Main, 7, false, false, n(1164)},
        {CheckingMode, ImageList::Main, 7, false, false, n(1166)},
        {NoSim, ImageList::Main, 4, false, false, n(1057)},
        {Online, ImageList::Main, 1, false, false, n(1167)},
        {Offline, ImageList::Main, 7, false, false, n(1165)},
        {PinRequired, ImageList::Main, 1, false, false, n(1168)},
        {PukRequired, ImageList::Main, 1, false, false, n(1169)},
        {SimBlocked, ImageList::Main, 9, false, false, {}},
        {unusedState, ImageList::Main, 0, false, false, {}},
        {Ready, ImageList::IncomingCall, 1, true, false, n(1013)},
        {Ready, ImageList::IncomingCall, 1, false, false, n(1051)},
        {SimAccepted, ImageList::NewSms, 2, false, false, n(1012)},
        {Ready, ImageList::Internet, 2, false, false, n(1172)},
        {Ready, ImageList::Internet, 2, false, true, "Connected 00:01:02"},
        {Ready, ImageList::Main, 2, false, false, n(1173)},
        {Ready, ImageList::Main, 3, false, false, n(1171)},
        {Ready, ImageList::Main, 1, false, false, {}},
    };
    // Each row builds a fresh input, so no row depends on the one before it.
    for (const TooltipRow& row : rows) {
        // The last field is the data connection's text. Only the Internet row with dataWindow set
        // expects that text as the tooltip; with dataWindow clear the same list gives a numbered
        // text.
        TrayTooltipInput input{row.state, row.list, row.icon, row.ringing, row.dataWindow,
                               "Connected 00:01:02"};
        // value_or(QString()) turns "no new tooltip" into an empty string, so it compares against
        // the rows that expect nothing. A failing row is named by its state number and icon.
        EXPECT_EQ(TrayTooltipFor(input).value_or(QString()), row.expected)
            << "state " << StateNumber(row.state) << " icon " << row.icon;
    }
}

TEST(TrayTooltipTest, TooltipFollowsEachChangeAtOnce)
{
    NumberedTexts texts;
    const auto n = &NumberedTexts::Text;
    FakeMainWindow window;
    window.dataWindow = true;
    window.dataStatus = QStringLiteral("Connecting");
    TrayIcon tray{window};

    tray.ShowDeviceState(DeviceState::PinRequired);
    EXPECT_EQ(tray.Tooltip(), n(1168));
    tray.ShowDeviceState(DeviceState::Ready);
    tray.SetIcon(3);
    EXPECT_EQ(tray.Tooltip(), n(1171));
    tray.SetIcon(2);
    EXPECT_EQ(tray.Tooltip(), n(1173));
    tray.SetRinging(true);
    tray.ShowImageList(ImageList::IncomingCall);
    EXPECT_EQ(tray.Tooltip(), n(1013));
    tray.SetRinging(false);
    EXPECT_EQ(tray.Tooltip(), n(1051));
    // While no data-connection text is showing, the tooltip step timer is not running.
    EXPECT_FALSE(tray.IsTooltipStepRunning());

    // The data connection's text changes by itself: the step follows it while it shows.
    tray.ShowImageList(ImageList::Internet);
    EXPECT_EQ(tray.Tooltip(), QStringLiteral("Connecting"));
    EXPECT_TRUE(tray.IsTooltipStepRunning());
    window.dataStatus = QStringLiteral("Connected 00:00:01");
    // Calling the timer slot directly runs one tick, which reads window.dataStatus into the
    // tooltip again.
    tray.Timer_TooltipTimer();
    EXPECT_EQ(tray.Tooltip(), QStringLiteral("Connected 00:00:01"));
    tray.ShowImageList(ImageList::Main);
    // Leaving the Internet list stops the step again.
    EXPECT_FALSE(tray.IsTooltipStepRunning());
}

TEST(TrayTooltipTest, AnimationStepsThroughTheCurrentList)
{
    FakeMainWindow window;
    TrayIcon tray{window};
    tray.ShowImageList(ImageList::Internet);
    tray.SetIcon(1);
    tray.SetAnimation(true);
    // Starting at icon 1 in the Internet list, each tick adds one and wraps to 0 after 2: 1 to 2,
    // 2 to 0, 0 to 1.
    const int expected[] = {2, 0, 1};
    for (int icon : expected) {
        tray.Timer_AnimateTimer();
        EXPECT_EQ(tray.CurrentIcon(), icon);
    }
}

TEST(TrayTooltipTest, OnlineEntryAsksForTheModeCheck)
{
    FakeMainWindow window;
    TrayIcon tray{window};
    tray.SetOnlineVisible(true);
    tray.OnlineAction()->trigger();
    // The entry posts CheckingMode to the window exactly once and nothing else.
    EXPECT_EQ(window.postedStates, std::vector{DeviceState::CheckingMode});
}

TEST(TrayTooltipTest, ClickDoubleClickAndFirstMenuEntryBringTheWindowBack)
{
    const struct {
        const char* name;
        QSystemTrayIcon::ActivationReason why;
        int restores;
    } rows[] = {
        {"click", QSystemTrayIcon::Trigger, 1},
        {"double_click", QSystemTrayIcon::DoubleClick, 1},
        {"menu_request", QSystemTrayIcon::Context, 0},
        {"middle_click", QSystemTrayIcon::MiddleClick, 0},
        {"unknown", QSystemTrayIcon::Unknown, 0},
    };
    // A new window and tray for each row keep the restore counts apart; only Trigger and
    // DoubleClick restore.
    for (const auto& row : rows) {
        FakeMainWindow window;
        TrayIcon tray{window};
        tray.OnActivated(row.why);
        EXPECT_EQ(window.restores, row.restores) << row.name;
    }

    FakeMainWindow window;
    TrayIcon tray{window};
    // value(0) gives nullptr on an empty menu, which the ASSERT stops before the pointer is used.
    QAction* first = tray.Menu()->actions().value(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    first->trigger();
    EXPECT_EQ(window.restores, 1);
}

} // namespace
