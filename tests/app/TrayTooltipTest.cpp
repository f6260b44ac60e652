#include "StatusTestDoubles.h"

#include "app/tray/TrayIcon.h"
#include "app/tray/TrayTooltip.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

struct TooltipRow {
    int state;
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
    const TooltipRow rows[] = {
        {1, ImageList::Main, 0, false, false, n(1163)},
        {2, ImageList::Main, 7, false, false, n(1164)},
        {3, ImageList::Main, 7, false, false, n(1166)},
        {4, ImageList::Main, 4, false, false, n(1057)},
        {6, ImageList::Main, 1, false, false, n(1167)},
        {7, ImageList::Main, 7, false, false, n(1165)},
        {8, ImageList::Main, 1, false, false, n(1168)},
        {9, ImageList::Main, 1, false, false, n(1169)},
        {10, ImageList::Main, 9, false, false, {}},
        {5, ImageList::Main, 0, false, false, {}},
        {12, ImageList::IncomingCall, 1, true, false, n(1013)},
        {12, ImageList::IncomingCall, 1, false, false, n(1051)},
        {11, ImageList::NewSms, 2, false, false, n(1012)},
        {12, ImageList::Internet, 2, false, false, n(1172)},
        {12, ImageList::Internet, 2, false, true, "Connected 00:01:02"},
        {12, ImageList::Main, 2, false, false, n(1173)},
        {12, ImageList::Main, 3, false, false, n(1171)},
        {12, ImageList::Main, 1, false, false, {}},
    };
    for (const TooltipRow& row : rows) {
        TrayTooltipInput input{row.state, row.list, row.icon, row.ringing, row.dataWindow,
                               "Connected 00:01:02"};
        EXPECT_EQ(TrayTooltipFor(input).value_or(QString()), row.expected)
            << "state " << row.state << " icon " << row.icon;
    }
}

TEST(TrayTooltipTest, AnimationStepsThroughTheCurrentList)
{
    FakeMainWindow window;
    TrayIcon tray{window};
    tray.ShowImageList(ImageList::Internet);
    tray.SetIcon(1);
    tray.SetAnimation(true);
    const int expected[] = {2, 0, 1};
    for (int icon : expected) {
        tray.Timer_AnimateTimer();
        EXPECT_EQ(tray.CurrentIcon(), icon);
    }
}

TEST(TrayTooltipTest, OnlineEntryAsksForState3)
{
    FakeMainWindow window;
    TrayIcon tray{window};
    tray.SetOnlineVisible(true);
    tray.OnlineAction()->trigger();
    EXPECT_EQ(window.postedStates, std::vector<int>{3});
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
    for (const auto& row : rows) {
        FakeMainWindow window;
        TrayIcon tray{window};
        tray.OnActivated(row.why);
        EXPECT_EQ(window.restores, row.restores) << row.name;
    }

    FakeMainWindow window;
    TrayIcon tray{window};
    QAction* first = tray.Menu()->actions().value(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    first->trigger();
    EXPECT_EQ(window.restores, 1);
}

} // namespace
