// The SMS windows in the real main window against the simulated card: the settings page follows
// the device state, shows the card's centre and hands a changed centre and save location to it;
// delivery reports reach the SMS start page and are shown on top.
#include "MainWindowFixture.h"

#include "engine/bridge/Bl_callbacks.h"
#include "engine/settings/Settings.h"
#include "sms/Ui_setmsgfrm.h"
#include "ui_common/Ui_messagebox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using DS = DeviceState;

// Fixture for the real main window with its SMS settings page; the string table supplies the texts
// the tests compare: the page title, the applied and refused notices, and the two delivery-report
// headings.
class MainformSmsWindowsTest : public MainWindowFixture {
protected:
    MainformSmsWindowsTest()
        : MainWindowFixture(StringTable{{3021, QStringLiteral("Messages")},
                                        {3033, QStringLiteral("Applied")},
                                        {3145, QStringLiteral("Centre refused")},
                                        {2054, QStringLiteral("Delivered.")},
                                        {2055, QStringLiteral("Not delivered.")}})
    {
    }

    // Opens the window in the "ready" scenario with Shown::First, then looks up the settings page;
    // m_page stays null if no TSet_msgform exists, which the first test asserts before using it.
    void Start()
    {
        OpenMainWindow("ready", {.shown = Shown::First});
        m_page = FindWindow<TSet_msgform>();
    }

    // Reads the centre straight from the simulated card's model, so tests compare against what the
    // card holds rather than what the window or configuration says.
    std::string CardCentre() const
    {
        std::string centre;
        m_sim->Card().inspect([&](const modemsim::CardModel& model) { centre = model.smsCentre(); });
        return centre;
    }

    TSet_msgform* m_page = nullptr;
};

// Before ready the centre field is disabled; after RunToReady the configuration already holds the
// card's centre, before the page is ever shown.
TEST_F(MainformSmsWindowsTest, ReadyCardsCentreIsShownAndAChangedOneReachesTheCard)
{
    Start();
    ASSERT_NE(m_page, nullptr);
    EXPECT_FALSE(m_page->Edit_Centre->isEnabled());
    ASSERT_TRUE(RunToReady());
    ASSERT_TRUE(m_page->Edit_Centre->isEnabled());
    const std::string cardCentre = CardCentre();
    EXPECT_EQ(AllConfig().smsCentre(), cardCentre);

    m_page->show();
    SettleCardCalls();
    EXPECT_EQ(m_page->Edit_Centre->text().toStdString(), cardCentre);
    EXPECT_EQ(m_mainform->findChild<QLabel*>(QStringLiteral("Label_Title"))->text(), QStringLiteral("Messages"));
    EXPECT_FALSE(m_page->ApplyButton->isEnabled());

    m_page->Edit_Centre->setText(QStringLiteral("+491710000000"));
    // setText emits no textEdited, so the signal is raised by hand to mark the page changed;
    // without it Apply would stay disabled.
    emit m_page->Edit_Centre->textEdited(m_page->Edit_Centre->text());
    m_page->ComboBox_SaveLocation->setCurrentIndex(1);
    m_page->Radio_ReportOff->setChecked(true);
    ASSERT_TRUE(m_page->ApplyButton->isEnabled());
    const std::size_t shownBefore = m_dialogs.Shown().size();
    m_page->ApplyButton->click();
    SettleCardCalls();

    EXPECT_EQ(CardCentre(), "+491710000000");
    EXPECT_EQ(AllConfig().smsCentre(), "+491710000000");
    // Save location index 1 is kept as the character '1' and report off as the string "1"; the
    // engine's own save location is read back as 1 too.
    EXPECT_EQ(AllConfig().smsSaveLocation(), '1');
    EXPECT_EQ(AllConfig().smsStatusReport(), "1");
    std::int32_t location = -1;
    EXPECT_EQ(RealCardEngine().GetSmsSaveLocation(location), 0);
    EXPECT_EQ(location, 1);
    ASSERT_EQ(m_dialogs.Shown().size(), shownBefore + 1);
    EXPECT_EQ(m_dialogs.Shown().back().text, QStringLiteral("Applied"));
    EXPECT_FALSE(m_page->ApplyButton->isEnabled());
    // The page asks the card from the card worker only.
    for (const std::string& call : m_calls.uiThreadCalls)
        EXPECT_EQ(call.find("Sms"), std::string::npos) << call;
}

TEST_F(MainformSmsWindowsTest, AnInvalidCentreIsRefusedAndTheOldOneKept)
{
    Start();
    ASSERT_TRUE(RunToReady());
    const std::string cardCentre = CardCentre();
    m_page->show();
    SettleCardCalls();
    // The field takes digits and "+" only; an empty centre is no number the card takes.
    m_page->Edit_Centre->clear();
    // The field's validator rejects the whole insert because it holds letters, so the cleared
    // field stays empty.
    m_page->Edit_Centre->insert(QStringLiteral("+49abc"));
    EXPECT_EQ(m_page->Edit_Centre->text(), QString());
    // Apply is enabled by hand because insert counts as no user edit; clicking it sends the empty
    // centre, which the card refuses and the old centre remains.
    m_page->ApplyButton->setEnabled(true);
    const std::size_t shownBefore = m_dialogs.Shown().size();
    m_page->ApplyButton->click();
    SettleCardCalls();

    EXPECT_EQ(CardCentre(), cardCentre);
    EXPECT_EQ(AllConfig().smsCentre(), cardCentre);
    ASSERT_EQ(m_dialogs.Shown().size(), shownBefore + 1);
    EXPECT_EQ(m_dialogs.Shown().back().text, QStringLiteral("Centre refused"));
}

TEST_F(MainformSmsWindowsTest, DeliveryReportsAreShownOnTopOneBoxEach)
{
    Start();
    ASSERT_TRUE(RunToReady());
    const std::size_t shownBefore = m_dialogs.Shown().size();
    // As the engine's callback reports them, from its own thread's point of view: posted.
    HandleSendReport(0, "+491701234567", "13/12/26 06:58:01");
    HandleSendReport(1, "+491709999999", "13/12/26 06:59:30");
    // Both reports are posted, so the pump waits for two more shown dialogs, one per report, in
    // the order they were reported.
    ASSERT_TRUE(PumpUntil([&] { return m_dialogs.Shown().size() == shownBefore + 2; }));

    const ShownDialog& delivered = m_dialogs.Shown()[shownBefore];
    EXPECT_EQ(delivered.text, QStringLiteral("Delivered.\n+491701234567\n13/12/26 06:58:01"));
    // The text joins heading, number and time with newlines; the box is a non-modal information
    // box kept on top.
    EXPECT_EQ(delivered.mode, QString::fromLatin1(MSG_NONE_MODAL));
    EXPECT_EQ(delivered.kind, BoxKind::Information);
    EXPECT_FALSE(delivered.modal);
    EXPECT_TRUE(delivered.onTop);
    EXPECT_EQ(m_dialogs.Shown()[shownBefore + 1].text,
              QStringLiteral("Not delivered.\n+491709999999\n13/12/26 06:59:30"));
}

} // namespace
