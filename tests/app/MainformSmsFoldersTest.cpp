// The SMS folders, list, reader and composer in the real main window against the simulated
// card: a long message arriving in parts opened from the popup, a transfer to a SIM with room
// for one, sending to two recipients when the first cannot be reached, too many recipients while
// typing, the delivery report of a message sent, and the list's search, export and
// conversation view.
#include "MainWindowFixture.h"
#include "ScratchDir.h"

#include "app/notices/NoticePopups.h"
#include "engine/settings/Settings.h"
#include "engine/sms/TBL_sms.h"
#include "phonebook/Ui_pbmain.h"
#include "sms/SmsArea.h"
#include "sms/SmsListRules.h"
#include "sms/SmsNavBar.h"
#include "sms/SmsStoreAccess.h"
#include "sms/SmsTableModel.h"
#include "sms/Ui_newmsgfrm.h"
#include "sms/Ui_setmsgfrm.h"
#include "sms/Ui_smseditfrm.h"
#include "sms/Ui_smslistfrm.h"
#include "sms/Ui_smsmainfrm.h"
#include "sms/Ui_smsreadfrm.h"
#include "ui_common/Ui_messagebox.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cstring>

#include <gtest/gtest.h>

namespace {

using DS = DeviceState;

// Each test opens the main window with the SIM already read. Store checks go through the real SMS
// store, and card checks go through the simulated card model.
class MainformSmsFoldersTest : public MainWindowFixture {
protected:
    // The card ready and its SIM read by the SMS start page's load steps.
    void StartReady(const std::function<void(modemsim::CardModel&)>& prepareCard = {})
    {
        // The optional card change runs inside the card's update before the engine starts, so the
        // SIM is read in its changed state.
        OpenMainWindow("ready", {.shown = Shown::First, .prepareCard = [&](modemsim::SimulatedCard& card) {
                                     if (prepareCard)
                                         card.update(prepareCard);
                                 }});
        m_sms = m_windows->Sms();
        ASSERT_TRUE(RunToReady());
        // The card's field sizes, read once the SIM has loaded its files (the scripted calls
        // of the main window leave them to the engine).
        m_sim->Clock().advance(std::chrono::milliseconds(2000));
        ASSERT_EQ(RealCardEngine().RefreshFieldSizes(), 0);
        // The window is told the field sizes are ready. A positive GSM 7-bit SIM capacity shows
        // they arrived before the SIM load begins.
        m_mainform->NotifyFieldSizesReady();
        ASSERT_GT(RealSmsStore().Limits(TBL_sms::SimStorage, SmsAlphabet::Gsm7).capacity, 0);
        SmsLoader& loader = m_sms->Main()->Loader();
        // Both load timers are fired by hand, and only while the loader is not busy. This repeats
        // until the SIM is loaded or PumpUntil gives up after five seconds.
        ASSERT_TRUE(PumpUntil([&] {
            if (!loader.Busy()) {
                loader.Timer_InitTimer();
                loader.Timer_SimTimer();
            }
            return loader.SimLoaded();
        }));
    }

    // Short form for the message texts the expectations compare against.
    static QString Text(MsgId id) { return GetString(id); }

    // The composer opened from the Messages page with recipients and text filled in.
    TFrmSmsEdit& Compose(const QString& recipients, const QString& text)
    {
        // The Messages page is opened first, then the composer.
        m_mainform->OpenPage(TMainform::Messages);
        m_sms->OpenWrite();
        TFrmSmsEdit& composer = *m_sms->Composer();
        composer.Edit_Recipients->setText(recipients);
        composer.Memo_Text->setPlainText(text);
        return composer;
    }

    // A read message received from number, kept on the PC.
    static SmsRecord PcRecordOf(const char* number)
    {
        // Zero-initialised, so every field not set below is zero or an empty string.
        SmsRecord record{};
        record.size = SmsRecord::RecordSize;
        record.storage = TBL_sms::PcStorage;
        record.stat = 1;
        record.box = 1;
        std::strcpy(record.number, number);
        std::strcpy(record.text, "Moved between the PC and the SIM");
        std::strcpy(record.timeStamp, "2026-12-13  08:00:00");
        return record;
    }

    // Counts from the real store, not from the list on screen.
    int Count(int what, std::uint8_t storage) const { return RealSmsStore().CountMessages(what, storage); }

    // Only the PC copy of the box is loaded.
    std::vector<SmsRow> Box(SmsBox box) const { return LoadRows(RealSmsStore(), {box, SmsStorage::Pc}); }

    SmsArea* m_sms = nullptr;
};

TEST_F(MainformSmsFoldersTest, ALongMessageArrivingInPartsOpensFromThePopupWhole)
{
    StartReady();
    // 153 + 153 + 3 = 309 characters, sent as parts 3, 1, 2 under the same reference 42, so the
    // parts arrive out of order.
    const std::string text = std::string(153, 'a') + std::string(153, 'b') + "end";
    for (int part : {3, 1, 2})
        m_sim->Card().receiveSms({"+491701234567", text, false, false, false, {part}, 42});
    ASSERT_TRUE(PumpUntil([&] {
        const SmsRecord* kept = m_mainform->LastNewMessage();
        // Waits until all three parts are joined, not just until the first part arrives.
        return kept && UsedParts(*kept) == 3;
    }));
    TNewMsgForm* popup = m_mainform->Popups().SmsPopup();
    ASSERT_NE(popup, nullptr);

    // The popup's button opens the SIM inbox list and clears the pending new message.
    popup->ImButton_Sms->click();
    TFrmSmsList& list = *m_sms->List();
    ASSERT_TRUE(list.isVisible());
    EXPECT_EQ(list.CurrentView(), (SmsView{SmsBox::Inbox, SmsStorage::Sim}));
    EXPECT_EQ(m_mainform->TitleText(), Text(2001_msg));
    ASSERT_EQ(list.Model().rowCount(), 1);
    const SmsRecord& row = list.Model().Record(0);
    EXPECT_EQ(ColumnText(row, SmsColumn::Parts), QStringLiteral("3/3"));
    EXPECT_EQ(ColumnText(row, SmsColumn::Status), Text(4013_msg));
    EXPECT_EQ(m_mainform->LastNewMessage(), nullptr);

    list.SelectRows({0});
    list.OpenClick();
    TFrmSmsRead& reader = *m_sms->Reader();
    ASSERT_TRUE(reader.isVisible());
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(reader.Memo_Text->toPlainText().toStdString(), text);
    EXPECT_EQ(reader.Label_Number->text(), QStringLiteral("+491701234567"));
    // Read now, on the card too: its row has lost the unread mark.
    EXPECT_EQ(ColumnText(list.Model().Record(0), SmsColumn::Status), QString());
    // The list is reloaded from the store, so stat 1 shows the read mark was saved and not only
    // drawn.
    list.RefreshList();
    EXPECT_EQ(list.Model().Record(0).stat, 1);
}

TEST_F(MainformSmsFoldersTest, ATransferOfThreeToASimWithRoomForOneMovesOneAndSaysSoOnce)
{
    StartReady([](modemsim::CardModel& card) {
        // Filling and then freeing one slot leaves room for exactly one. The expectations below
        // put the card at 30 used after the move, which means 29 before it.
        card.messages().fill("SM");
        card.messages().remove("SM", 1);
    });
    for (const char* number : {"+491700000001", "+491700000002", "+491700000003"}) {
        SmsRecord received = PcRecordOf(number);
        ASSERT_EQ(RealSmsStore().StoreMessage(received, number), 0);
    }
    m_mainform->OpenPage(TMainform::Messages);
    m_sms->Main()->NavBar()->BoxButton(SmsBox::Inbox)->click();
    TFrmSmsList& list = *m_sms->List();
    ASSERT_TRUE(list.isVisible());
    ASSERT_EQ(list.Model().rowCount(), 3);
    EXPECT_TRUE(list.Btn_Transfer->isEnabled());
    // Only the boxes shown from here on belong to the transfer.
    const std::size_t before = m_dialogs.Shown().size();

    list.SelectRows({0, 1, 2});
    list.TransferClick();

    EXPECT_EQ(list.LastRun().total, 3);
    EXPECT_EQ(list.LastRun().succeeded, 1);
    EXPECT_EQ(list.LastRun().failed, 2);
    const std::vector<QString> shown = ShownTexts(before);
    // The same refusal for the two messages that did not fit is shown once, not once per message.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), Text(2036_msg)), 1);
    // The summary gives the counts 3, 1 and 2 after their three labels.
    EXPECT_EQ(shown.back(), QStringLiteral("%1:3, %2:1, %3:2").arg(Text(2048_msg), Text(1_msg), Text(2_msg)));
    EXPECT_EQ(Count(0, TBL_sms::SimStorage), 30);
    // The two that failed stay on the PC, and the list drops only the one that moved.
    EXPECT_EQ(Count(1, TBL_sms::PcStorage), 2);
    EXPECT_EQ(list.Model().rowCount(), 2);
    int onCard = 0;
    m_sim->Card().inspect([&](const modemsim::CardModel& card) { onCard = card.messages().used("SM"); });
    EXPECT_EQ(onCard, 30);
    // The main window was locked for the run only.
    EXPECT_TRUE(m_mainform->ContentPanel()->isEnabled());
}

TEST_F(MainformSmsFoldersTest, SendingToTwoWhenTheFirstIsRefusedKeepsADraftForItAndSendsToTheSecond)
{
    StartReady();
    m_mainform->OpenPage(TMainform::Messages);
    m_sms->Main()->NavBar()->WriteButton()->click();
    TFrmSmsEdit& composer = *m_sms->Composer();
    ASSERT_TRUE(composer.isVisible());
    composer.Edit_Recipients->setText(QStringLiteral("+491701111111;+491702222222"));
    composer.Memo_Text->setPlainText(QStringLiteral("Meet at eight"));
    // Only the next send fails, so the first recipient is refused and the second is sent.
    m_sim->Card().update([](modemsim::CardModel& card) { card.setFailNextSend(true); });
    const std::size_t before = m_dialogs.Shown().size();

    composer.SendClick();

    EXPECT_EQ(composer.LastRun().total, 2);
    EXPECT_EQ(composer.LastRun().succeeded, 1);
    EXPECT_EQ(composer.LastRun().failed, 1);
    const std::vector<SmsRow> drafts = Box(SmsBox::Drafts);
    const std::vector<SmsRow> sent = Box(SmsBox::Outbox);
    ASSERT_EQ(drafts.size(), 1u);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_STREQ(drafts[0].record->number, "+491701111111");
    EXPECT_STREQ(drafts[0].record->text, "Meet at eight");
    EXPECT_STREQ(sent[0].record->number, "+491702222222");
    const std::vector<QString> shown = ShownTexts(before);
    ASSERT_FALSE(shown.empty());
    // The second box after the click is checked, not the last one.
    EXPECT_EQ(m_dialogs.Shown()[before + 1].mode, QString::fromLatin1(MSG_BUTTON_SINGLE)); // progress, with Cancel
    EXPECT_EQ(shown.back(), QStringLiteral("%1:2, %2:1, %3:1").arg(Text(2067_msg), Text(1_msg), Text(2_msg)));
    // The composer closes once at least one message is sent.
    EXPECT_FALSE(composer.isVisible());
}

TEST_F(MainformSmsFoldersTest, AMalformedFirstNumberIsNamedAndNothingIsSent)
{
    StartReady();
    TFrmSmsEdit& composer = Compose(QStringLiteral("12a4;+491702222222"), QStringLiteral("Hello"));
    composer.SendClick();

    // The first bad number is named in the error, and the whole recipient field is selected for
    // correction.
    EXPECT_EQ(m_dialogs.Shown().back().text, QStringLiteral("12a4:%1").arg(Text(2041_msg)));
    EXPECT_EQ(composer.Edit_Recipients->selectedText(), composer.Edit_Recipients->text());
    // Nothing is stored, because sending stops before any message is sent.
    EXPECT_EQ(Count(0, TBL_sms::PcStorage), 0);
    EXPECT_TRUE(composer.isVisible());
}

TEST_F(MainformSmsFoldersTest, TheTwoHundredAndFirstRecipientIsRefusedWhileTyping)
{
    StartReady();
    m_mainform->OpenPage(TMainform::Messages);
    m_sms->OpenWrite();
    QLineEdit& field = *m_sms->Composer()->Edit_Recipients;
    QStringList numbers;
    // Each number is padded to five digits, so i = 7 gives +491700000007. The trailing ';' makes
    // the typed characters the start of a 201st recipient.
    for (int i = 0; i < 200; ++i)
        numbers << QStringLiteral("+4917000%1").arg(i, 5, 10, QLatin1Char('0'));
    field.setText(numbers.join(QLatin1Char(';')) + QLatin1Char(';'));
    const std::size_t before = m_dialogs.Shown().size();
    for (QChar typed : QStringLiteral("+4917"))
        field.insert(typed);

    const std::vector<QString> shown = ShownTexts(before);
    // Five characters are typed, yet only one error box is shown.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QStringLiteral("%1:200").arg(Text(2038_msg)));
    EXPECT_EQ(m_dialogs.Shown().back().kind, BoxKind::Error);
}

TEST_F(MainformSmsFoldersTest, AMessageSentWithReportsOnIsFollowedByItsDeliveryReport)
{
    StartReady();
    // Reports on, as the SMS settings page hands them to the card.
    const std::string reportsBefore = AllConfig().smsStatusReport();
    // This value is only for the settings page's Ready handler to hand to the card. Once those
    // calls settle, the earlier value goes back into the config.
    AllConfig().setSmsStatusReport("0");
    FindWindow<TSet_msgform>()->DeviceStateChanged(DS::Ready);
    SettleCardCalls();
    AllConfig().setSmsStatusReport(reportsBefore);
    TFrmSmsEdit& composer = Compose(QStringLiteral("+491703333333"), QStringLiteral("Are you there?"));
    composer.SendClick();
    ASSERT_EQ(composer.LastRun().succeeded, 1);

    ASSERT_TRUE(PumpUntil([&] {
        // Each round moves the card's clock by 500 ms, so its report can come due. The round then
        // looks through every box shown so far for one starting with the report text.
        m_sim->Clock().advance(std::chrono::milliseconds(500));
        for (const ShownDialog& box : m_dialogs.Shown()) {
            if (box.text.startsWith(Text(2054_msg)))
                return true;
        }
        return false;
    }));
    const auto report = std::find_if(m_dialogs.Shown().begin(), m_dialogs.Shown().end(),
                                     [&](const ShownDialog& box) { return box.text.startsWith(Text(2054_msg)); });
    EXPECT_TRUE(report->text.contains(QStringLiteral("+491703333333")));
    // The report box must be neither modal nor below other windows.
    EXPECT_FALSE(report->modal);
    EXPECT_TRUE(report->onTop);
}

TEST_F(MainformSmsFoldersTest, TheListSearchesExportsAndShowsTheConversationWithANumber)
{
    StartReady();
    // The SIM's contacts name the senders once the contacts window has read them.
    ASSERT_TRUE(PumpUntil([&] { return m_windows->Contacts()->SimLoaded(); }));
    auto store = [](std::uint8_t stat, const char* number, const char* time, const char* text) {
        SmsRecord record = PcRecordOf(number);
        record.stat = stat;
        // Stat 3 is stored in box 2, so only the two stat-1 messages are listed in the inbox.
        record.box = stat == 3 ? 2 : 1;
        std::strcpy(record.timeStamp, time);
        std::strcpy(record.text, text);
        return RealSmsStore().StoreMessage(record, number);
    };
    ASSERT_EQ(store(1, "+491701234567", "2026-12-11  18:42:10", "Dinner at eight?"), 0);
    ASSERT_EQ(store(3, "+491701234567", "2026-12-11  18:45:00", "Eight is fine"), 0);
    ASSERT_EQ(store(1, "10086", "2026-12-12  20:01:02", "Balance 12.50"), 0);
    m_mainform->OpenPage(TMainform::Messages);
    m_sms->Main()->NavBar()->BoxButton(SmsBox::Inbox)->click();
    TFrmSmsList& list = *m_sms->List();
    ASSERT_EQ(list.Model().rowCount(), 2);

    // The search matches "Dinner at eight?" despite the different case.
    list.Edit_Search->setText(QStringLiteral("DINNER"));
    ASSERT_EQ(list.Model().rowCount(), 1);
    list.SelectRows({0});
    EXPECT_EQ(list.Memo_Preview->toPlainText(), QStringLiteral("Dinner at eight?"));
    ScratchDir dir;
    const QString path = QString::fromStdString(dir.file("messages.txt"));
    // The file dialog is given the scratch path instead of waiting for a user.
    m_dialogs.OnShow([&](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog))
            files->selectFile(path);
    });
    list.Btn_Export->click();
    // One line per exported row: the box text, the number, the sender's SIM contact name, the time
    // in day-month-year order with a single space, and the text.
    EXPECT_EQ(dir.content("messages.txt"),
              (Text(2001_msg) + QStringLiteral("\t+491701234567\tAnna Schmidt\t11-12-2026 18:42:10\tDinner at eight?\n")).toStdString());

    m_dialogs.OnShow({});
    // The conversation holds both messages with that number, the received one and the one in box
    // 2, in time order with their own box labels. The third number's message is left out.
    list.Btn_Conversation->click();
    const ShownDialog& talk = m_dialogs.Shown().back();
    EXPECT_EQ(talk.dialogClass, QStringLiteral("TFrmSmsConversation"));
    EXPECT_EQ(talk.text, QStringLiteral("%1 11-12-2026 18:42:10: Dinner at eight?\n%2 11-12-2026 18:45:00: Eight is fine")
                             .arg(Text(2001_msg), Text(2002_msg)));
}

} // namespace
