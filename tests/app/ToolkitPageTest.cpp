// The SIM toolkit page in the real main window against the simulated card: from the account page
// through the SIM's main menu and a sub menu to an input request and the SIM's answer, the SIM
// sending an SMS, a modem without the toolkit, and damaged records from the engine.
#include "MainWindowFixture.h"

#include "engine/bridge/EngineCalls.h"
#include "engine/stk/StkRecord.h"
#include "services/Satmenudisplay.h"
#include "services/Ui_affixationfrm.h"
#include "services/Ui_getinput.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using View = TSatMenuDisplayForm::View;

class ToolkitPageTest : public MainWindowFixture {
protected:
    ToolkitPageTest()
        : MainWindowFixture(StringTable{{8001, QStringLiteral("too short")}})
    {
    }

    TAffixationfrm& Account() { return *FindWindow<TAffixationfrm>(); }
    TSatMenuDisplayForm& Toolkit() { return *FindWindow<TSatMenuDisplayForm>(); }

    // The Account button, then the account page's way to the toolkit.
    void OpenToolkitFromTheAccountPage()
    {
        ClickPage(TMainform::Account);
        ASSERT_TRUE(Account().stkBTN->isEnabled());
        Account().stkBTN->click();
        ASSERT_TRUE(Toolkit().isVisible());
    }

    // Waits until the page shows a menu titled title and is ready for the user.
    bool WaitForMenu(const QString& title)
    {
        return DrainUntil([&] {
            return Toolkit().CurrentView() == View::Menu && Toolkit().SatMenuLabel->text() == title
                   && Toolkit().SatMenuDisplay_OkButton->isEnabled() && Toolkit().PendingCalls() == 0;
        });
    }

    void Choose(int row)
    {
        Toolkit().SatMenuDisplayListBox->setCurrentRow(row);
        Toolkit().SatMenuDisplay_OkButton->click();
    }

    QStringList Items()
    {
        QStringList items;
        QListWidget* list = Toolkit().SatMenuDisplayListBox;
        for (int row = 0; row < list->count(); ++row)
            items << list->item(row)->text();
        return items;
    }

    // Sends record as the engine does, to the main window.
    void SendFromEngine(UINT msg, const StkRecord& record)
    {
        SendMessage(m_mainform->handle(), msg, 0, reinterpret_cast<LPARAM>(&record));
    }
};

TEST_F(ToolkitPageTest, MenuSubMenuInputAndTheSimsAnswer)
{
    StartReady();
    OpenToolkitFromTheAccountPage();
    ASSERT_TRUE(WaitForMenu(QStringLiteral("SIM Services")));
    EXPECT_EQ(Items(), (QStringList{"Account and tariff", "Send a service SMS", "Greeting"}));
    EXPECT_FALSE(Toolkit().SatMenuDisplay_BackButton->isEnabled());

    Toolkit().SatMenuDisplayListBox->setCurrentRow(-1);
    Toolkit().SatMenuDisplay_OkButton->click();  // nothing chosen: nothing sent
    EXPECT_EQ(Toolkit().PendingCalls(), 0);

    Choose(0);
    EXPECT_FALSE(Toolkit().SatMenuDisplay_OkButton->isEnabled());  // until the SIM answers
    ASSERT_TRUE(WaitForMenu(QStringLiteral("Account and tariff")));
    EXPECT_EQ(Items().size(), 3);
    EXPECT_TRUE(Toolkit().SatMenuDisplay_BackButton->isEnabled());

    // The voucher code: too short first, then a letter that is not taken, then a code.
    int shown = 0;
    QString putBack;
    m_dialogs.OnShow([&](QDialog& dialog) {
        auto* input = qobject_cast<TgetInput*>(&dialog);
        if (!input)
            return;
        if (++shown == 1) {
            EXPECT_EQ(input->Label_Prompt->text(), QStringLiteral("Voucher code"));
            EXPECT_EQ(input->MinLengthValue->text(), QStringLiteral("4"));
            input->Edit_InputBox->setText(QStringLiteral("12"));
        } else {
            input->Edit_InputBox->setText(QStringLiteral("12a"));
            putBack = input->Edit_InputBox->text();
            input->Edit_InputBox->setText(QStringLiteral("98765432"));
        }
        input->ImButton_OK->click();
    });
    Choose(2);
    ASSERT_TRUE(DrainUntil([&] { return WasShown(QStringLiteral("Voucher 98765432 accepted: 10.00 EUR added.")); }));
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(WasShown(QStringLiteral("too short")));
    EXPECT_EQ(putBack, QStringLiteral("12"));
    // The SIM is back at its sub menu, and so is the page.
    EXPECT_EQ(Toolkit().SatMenuLabel->text(), QStringLiteral("Account and tariff"));
    EXPECT_TRUE(Toolkit().SatMenuDisplay_OkButton->isEnabled());

    Toolkit().SatMenuDisplay_BackEndButton->click();
    ASSERT_TRUE(WaitForMenu(QStringLiteral("SIM Services")));
    EXPECT_FALSE(Toolkit().SatMenuDisplay_BackEndButton->isEnabled());

    Toolkit().buttonUssdBTN->click();
    EXPECT_TRUE(Account().isVisible());
    EXPECT_TRUE(Account().isAncestorOf(m_mainform->ContentPanel()->childAt(m_mainform->ContentPanel()->rect().center())));
}

TEST_F(ToolkitPageTest, TheSimSendingAnSmsHoldsThePageForAMoment)
{
    StartReady();
    OpenToolkitFromTheAccountPage();
    ASSERT_TRUE(WaitForMenu(QStringLiteral("SIM Services")));
    m_dialogs.OnShow([](QDialog& dialog) {
        if (auto* input = qobject_cast<TgetInput*>(&dialog)) {
            input->Edit_InputBox->setText(QStringLiteral("4711"));
            input->ImButton_OK->click();
        }
    });
    Choose(1);
    ASSERT_TRUE(DrainUntil([&] { return Toolkit().SmsBox() != nullptr; }));
    EXPECT_EQ(Toolkit().SmsBox()->MessageText(), QStringLiteral("Sending customer number 4711..."));
    EXPECT_FALSE(m_mainform->ContentPanel()->isEnabled());

    // A second notice closes the first before it opens.
    const QPointer<TMessageBoxForm> first = Toolkit().SmsBox();
    auto record = std::make_unique<StkRecord>();
    std::memset(record.get(), 0, sizeof *record);
    std::strcpy(record->displayText, "Sending again...");
    SendFromEngine(WM_ENGINE_STK_SMS_STATE, *record);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(Toolkit().SmsBox(), nullptr);
    EXPECT_EQ(Toolkit().SmsBox()->MessageText(), QStringLiteral("Sending again..."));

    Toolkit().SMSSendingTimer();
    EXPECT_EQ(Toolkit().SmsBox(), nullptr);
    EXPECT_TRUE(m_mainform->ContentPanel()->isEnabled());
    Toolkit().SatMenuDisplayListBoxTimerTimer();
    EXPECT_TRUE(Toolkit().SatMenuDisplay_OkButton->isEnabled());
}

TEST_F(ToolkitPageTest, AModemWithoutTheToolkitSaysTheSimOffersNoMenu)
{
    StartReady("standard-only");
    OpenToolkitFromTheAccountPage();
    ASSERT_TRUE(DrainUntil([&] { return Toolkit().CurrentView() == View::NoMenu; }));
    EXPECT_TRUE(Toolkit().LabelNoMenu->isVisibleTo(&Toolkit()));
    EXPECT_FALSE(Toolkit().SatMenuDisplay_OkButton->isVisibleTo(&Toolkit()));
    // Another try is one click away, and says the same.
    EXPECT_TRUE(Toolkit().buttonStkBTN->isEnabled());
}

TEST_F(ToolkitPageTest, ASilentSimIsGivenUpAfterAWhile)
{
    StartReady();
    // The modem takes the request, the SIM never answers it.
    struct RealCallsAfterwards {
        ~RealCallsAfterwards() { engine() = realEngineCalls(); }
    } restore;
    engine().SetStkMainMenu = [] { return 0; };
    OpenToolkitFromTheAccountPage();
    ASSERT_TRUE(PumpUntil([&] { return Toolkit().PendingCalls() == 0; }));
    EXPECT_EQ(Toolkit().CurrentView(), View::Waiting);
    EXPECT_TRUE(Toolkit().MenuWait.isActive());
    Toolkit().MenuWaitTimer();
    EXPECT_EQ(Toolkit().CurrentView(), View::NoMenu);
}

TEST_F(ToolkitPageTest, DamagedRecordsAreShownAsFarAsTheyCanBeRead)
{
    StartReady();
    auto record = std::make_unique<StkRecord>();
    std::memset(record.get(), 'x', sizeof *record);  // no terminator anywhere

    record->itemCount = 256;
    SendFromEngine(WM_ENGINE_STK_SUB_MENU, *record);
    EXPECT_EQ(Items().size(), StkRecord::kMaxItems);
    EXPECT_EQ(Items().front(), QString(StkRecord::kItemWidth, QLatin1Char('x')));

    record->displayMode = 77;
    SendFromEngine(WM_ENGINE_STK_DISPLAY_TEXT, *record);
    EXPECT_TRUE(WasShown(QString(512, QLatin1Char('x'))));

    // An unknown input mode and lengths below zero: any text, sent or cancelled.
    record->inputMode = 9;
    record->minInputLength = -1;
    record->maxInputLength = -5;
    m_dialogs.OnShow([](QDialog& dialog) {
        if (auto* input = qobject_cast<TgetInput*>(&dialog))
            input->ImButton_CancelClick();
    });
    SendFromEngine(WM_ENGINE_STK_INPUT_TEXT, *record);
    EXPECT_FALSE(Toolkit().SatMenuDisplay_OkButton->isEnabled());

    record->itemCount = 0;
    SendFromEngine(WM_ENGINE_STK_MAIN_MENU, *record);
    EXPECT_EQ(Toolkit().CurrentView(), View::NoMenu);
    SendMessage(m_mainform->handle(), WM_ENGINE_STK_MAIN_MENU2, 0, 0);
    SendMessage(m_mainform->handle(), WM_ENGINE_STK_OTHER, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return Toolkit().PendingCalls() == 0; }));
}

} // namespace
