/*
 * Checks the new-message popup as a plain widget. The mode number given to the constructor decides
 * which buttons and titles show and how long the close timer runs. A short notice moves the number
 * label. Popup text is split so its first line goes to Label_Number and the rest goes to
 * Memo_Text. Every way of closing emits Closed exactly once and leaves the timer stopped. Each
 * test builds a TNewMsgForm directly and reads its public widgets and Timer_Close.
 */
#include "StatusTestDoubles.h"

#include "controls/TImButton.h"
#include "controls/TImImage.h"
#include "sms/Ui_newmsgfrm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// One expected outcome per mode: callAndReject covers both the Call and Reject buttons, titles
// covers both title labels, and closeDelay is the timer interval in milliseconds.
struct ModeRow {
    int mode;
    bool sms;
    bool callAndReject;
    bool titles;
    int closeDelay;
};

TEST(NewMsgFormTest, ModeChoosesButtonsTitlesAndCloseDelay)
{
    NumberedTexts texts;
    const ModeRow rows[] = {
        {1, true, false, true, 15000},
        {2, false, true, true, 60000},
        {10, false, false, false, 8000},
        {11, false, false, false, 10000},
    };
    // Each row gets a fresh popup, and the mode is streamed into every failure message so a
    // failing row can be told apart; for example, mode 2 must show Call and Reject, hide Sms, show
    // both titles and close after 60000 ms.
    for (const ModeRow& row : rows) {
        TNewMsgForm popup(row.mode, "+4412345\r\nSee you at six");
        EXPECT_EQ(!popup.ImButton_Sms->isHidden(), row.sms) << row.mode;
        EXPECT_EQ(!popup.ImButton_Call->isHidden(), row.callAndReject) << row.mode;
        EXPECT_EQ(!popup.ImButton_Reject->isHidden(), row.callAndReject) << row.mode;
        EXPECT_EQ(!popup.Label_Title->isHidden(), row.titles) << row.mode;
        EXPECT_EQ(!popup.Label_MsgTitle->isHidden(), row.titles) << row.mode;
        EXPECT_EQ(popup.Timer_Close.interval(), row.closeDelay) << row.mode;
        // The timer is expected to be running as soon as the constructor returns, before show() is
        // ever called.
        EXPECT_TRUE(popup.Timer_Close.isActive()) << row.mode;
    }
}

TEST(NewMsgFormTest, ShortNoticeMovesTheNumberLabel)
{
    TNewMsgForm sms(1, "x");
    TNewMsgForm notice(10, "x");
    const QRect before = sms.Label_Number->geometry();
    const QRect after = notice.Label_Number->geometry();
    // The notice label grows by 20 above and 20 below the SMS layout: if the SMS label sat at top
    // 100 with height 30, the notice label must be at x 10, top 80, width 160, height 70.
    EXPECT_EQ(after, QRect(10, before.top() - 20, 160, before.height() + 40));
}

TEST(NewMsgFormTest, MessageTitleNamesTheKind)
{
    NumberedTexts texts;
    // Modes 1 and 2 must name different kinds of message through two separate numbered texts.
    EXPECT_EQ(TNewMsgForm(1, "x").Label_MsgTitle->text(), NumberedTexts::Text(1012));
    EXPECT_EQ(TNewMsgForm(2, "x").Label_MsgTitle->text(), NumberedTexts::Text(1013));
}

TEST(NewMsgFormTest, TextGoesToLabelAndMemoAndCanBeReplaced)
{
    TNewMsgForm popup(2, "+4412345\r\nfirst");
    // Replacing the text must overwrite the label and memo too, leaving nothing of the first
    // number or message.
    popup.UpdatePopupText("+4467890\r\nsecond");
    EXPECT_EQ(popup.Text(), QString("+4467890\r\nsecond"));
    EXPECT_EQ(popup.Label_Number->text(), QString("+4467890"));
    EXPECT_EQ(popup.Memo_Text->toPlainText(), QString("second"));
}

TEST(NewMsgFormTest, TimerClosesOnceAndReports)
{
    TNewMsgForm popup(1, "x");
    popup.show();
    int closed = 0;
    QObject::connect(&popup, &TNewMsgForm::Closed, [&] { ++closed; });
    // Firing the timer slot by hand and then closing again must still report only once, so a close
    // after the timeout does not emit Closed a second time.
    popup.Timer_CloseTimer();
    popup.close();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(closed, 1);
}

TEST(NewMsgFormTest, EveryWayOfClosingReportsOnce)
{
    const std::pair<const char*, std::function<void(TNewMsgForm&)>> ways[] = {
        {"close image", [](TNewMsgForm& popup) { popup.ImImage_Close->click(); }},
        {"escape key",
         [](TNewMsgForm& popup) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&popup, &escape);
         }},
        {"window manager", [](TNewMsgForm& popup) { popup.close(); }},
    };
    // Each way of closing works on its own shown popup; the timer must be stopped afterwards so it
    // cannot close the popup again later.
    for (const auto& [name, closeIt] : ways) {
        TNewMsgForm popup(1, "x");
        popup.show();
        int closed = 0;
        QObject::connect(&popup, &TNewMsgForm::Closed, [&] { ++closed; });
        closeIt(popup);
        EXPECT_FALSE(popup.isVisible()) << name;
        EXPECT_EQ(closed, 1) << name;
        EXPECT_FALSE(popup.Timer_Close.isActive()) << name;
    }
}

TEST(NewMsgFormTest, ButtonsReportAndClose)
{
    // Mode 2 is used because it is the mode that shows the Reject button.
    TNewMsgForm popup(2, "x");
    popup.show();
    int rejected = 0;
    QObject::connect(&popup, &TNewMsgForm::RejectClicked, [&] { ++rejected; });
    popup.ImButton_Reject->click();
    EXPECT_EQ(rejected, 1);
    EXPECT_FALSE(popup.isVisible());
}

} // namespace
