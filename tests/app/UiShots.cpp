// Grabs the common boxes and the main window to PNG files, to look at them as a user would.
// Usage: modemdesk_ui_shots OUTPUT_FOLDER (runs offscreen; texts from language/english.lng).
#include "PumpUntil.h"

#include "app/Ui_mainfrm.h"
#include "app/pages/AppWindows.h"
#include "app/pages/SettingsWindows.h"
#include "controls/TImButton.h"
#include "controls/TImPanel.h"
#include "engine/bridge/EngineCalls.h"
#include "engine/card/CardEngine.h"
#include "modemsim/transport/InProcessCard.h"
#include "platform/MessagePump.h"
#include "services/Satmenudisplay.h"
#include "services/Ui_affixationfrm.h"
#include "services/Ui_getinput.h"
#include "services/Ui_ussd.h"
#include "devengine/devctl.h"
#include "engine/sms/TBL_sms.h"
#include "sms/SmsArea.h"
#include "sms/SmsStoreAccess.h"
#include "sms/SmsTableModel.h"
#include "sms/Ui_setmsgfrm.h"
#include "sms/Ui_smsconversation.h"
#include "sms/Ui_smseditfrm.h"
#include "sms/Ui_smslistfrm.h"
#include "sms/Ui_smsmainfrm.h"
#include "sms/Ui_smsreadfrm.h"
#include "settings/TStatusWindow.h"
#include "settings/Ui_setmenufrm.h"
#include "settings/Ui_setnetselectfrm.h"
#include "ui_common/ScriptedDialogService.h"
#include "ui_common/MsgId.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"
#include "ui_common/Ui_passwd.h"
#include "ui_common/Ui_progressbox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>

namespace {

// Shows the widget and runs pending events once, so layout and painting happen before grab renders
// it. The result is whatever saving the PNG returns.
bool Save(QWidget& widget, const QString& path)
{
    widget.show();
    QApplication::processEvents();
    return widget.grab().save(path);
}

// Lets the program run (the simulated card answers from its own thread) until pred holds, at
// most ten seconds.
bool RunUntil(const std::function<bool()>& pred)
{
    return PumpUntil(pred, std::chrono::seconds(10));
}

// Each settings page in front, the manual selection window after a search and the PIN dialog
// with the attempts left.
bool SaveSettingsPages(TMainform& mainform, SettingsWindows& settings, const QString& out)
{
    // ok gathers every step with &=, so one failed wait or save makes the result false while the
    // remaining pictures are still taken.
    bool ok = true;
    // The settings page has to be open before its menu buttons bring each sub page to the front.
    mainform.OpenPage(TMainform::Settings);
    const std::pair<TSetMenuForm::Button, const char*> pages[] = {
        {TSetMenuForm::Netcfg, "/settings-network.png"},
        {TSetMenuForm::Safecfg, "/settings-security.png"},
        {TSetMenuForm::Soundcfg, "/settings-sound.png"},
        {TSetMenuForm::Restorecfg, "/settings-updates.png"},
    };
    for (const auto& [button, file] : pages) {
        settings.Menu()->ButtonClick(button);
        // The whole main window is grabbed, so each picture shows the sub page as it sits in the
        // window.
        ok &= Save(mainform, out + QLatin1String(file));
    }
    // Open starts a search. The first picture is taken while it waits; the pending calls are then
    // awaited before the operator list is used.
    TManual_Set& manual = *settings.ManualWindow();
    manual.Open();
    ok &= Save(*manual.StatusWindow(), out + "/settings-search-wait.png");
    ok &= RunUntil([&] { return manual.PendingCalls() == 0; });
    // Selects the third operator found, so the search has to have returned at least three.
    manual.OperatorList()->setCurrentItem(manual.OperatorList()->topLevelItem(2));
    ok &= Save(manual, out + "/settings-manual.png");
    manual.Cancel_BtnClick();
    // Waits again so that no call of the manual window is still pending when the PIN dialog and
    // later pages start.
    ok &= RunUntil([&] { return manual.PendingCalls() == 0; });

    // A PIN dialog built by itself, with a prompt from the language texts and two attempts left.
    TPasswordDlg pin(&mainform, TPasswordDlg::kModePin);
    pin.SetPrompt(GetString(3088_msg));
    pin.SetAttemptsLeft(2);
    ok &= Save(pin, out + "/settings-pin-attempts.png");
    return ok;
}

// The SIM toolkit page with the SIM's main menu and a sub menu, and an input request.
bool SaveToolkitPage(TMainform& mainform, AppWindows& windows, const QString& out)
{
    // Both pages are looked up by class name in AppWindows and cast to their types.
    auto* account = qobject_cast<TAffixationfrm*>(windows.Window(QStringLiteral("TAffixationfrm")));
    auto* toolkit = qobject_cast<TSatMenuDisplayForm*>(windows.Window(QStringLiteral("TSatMenuDisplayForm")));
    account->stkBTN->click();
    // Waits until the toolkit shows a menu view with the given title and has no calls left, so
    // each picture shows a settled menu.
    auto menuShown = [&](const char* title) {
        return RunUntil([&] {
            return toolkit->CurrentView() == TSatMenuDisplayForm::View::Menu
                   && toolkit->SatMenuLabel->text() == QLatin1String(title) && toolkit->PendingCalls() == 0;
        });
    };
    bool ok = menuShown("SIM Services");
    toolkit->SatMenuDisplayListBox->setCurrentRow(0);
    ok &= Save(mainform, out + "/toolkit-menu.png");
    // OK on the first row opens its sub menu, whose title the next wait checks.
    toolkit->SatMenuDisplay_OkButton->click();
    ok &= menuShown("Account and tariff");
    toolkit->SatMenuDisplayListBox->setCurrentRow(2);
    ok &= Save(mainform, out + "/toolkit-submenu.png");

    // Each input dialog is built by itself with its own rules. The digits dialog gets a four-digit
    // entry so its field is filled in the picture.
    TgetInput input(&mainform, QStringLiteral("Voucher code"), StkInputRules(StkInputMode::Digits, 4, 16));
    input.Edit_InputBox->setText(QStringLiteral("4711"));
    ok &= Save(input, out + "/toolkit-input.png");
    TgetInput question(&mainform, QStringLiteral("Keep the news service?"), StkInputRules(StkInputMode::YesNo, 0, 0));
    ok &= Save(question, out + "/toolkit-yesno.png");
    // Back from the sub menu returns to the main menu titled "SIM Services".
    toolkit->SatMenuDisplay_BackEndButton->click();
    ok &= menuShown("SIM Services");

    // A modem that refuses the toolkit, once the SIM's menu is forgotten.
    engine().SetStkMainMenu = [] { return 7404; };
    // After the state change, the next click has to ask the modem again, and the wait then expects
    // the NoMenu view.
    toolkit->DeviceStateChanged(DeviceState::SimBlocked);
    account->stkBTN->click();
    ok &= RunUntil([&] { return toolkit->CurrentView() == TSatMenuDisplayForm::View::NoMenu; });
    ok &= Save(mainform, out + "/toolkit-no-menu.png");
    engine() = realEngineCalls();
    return ok;
}

// A PC message of box (stat 1 received, 3 sent, 4 draft) for the SMS pictures.
void StorePcMessage(std::uint8_t stat, const char* number, const char* time, const char* text)
{
    // Value-initialised so unused bytes are zero. Each snprintf cuts its text to the field's size
    // and always ends it with a NUL.
    SmsRecord record{};
    record.size = SmsRecord::RecordSize;
    record.storage = TBL_sms::PcStorage;
    record.stat = stat;
    // Stat 1 or 2 gives box 1, stat 3 box 2, anything else box 3; for example, draft stat 4 gives
    // box 3.
    record.box = stat <= 2 ? 1 : stat == 3 ? 2 : 3;
    std::snprintf(record.number, sizeof record.number, "%s", number);
    std::snprintf(record.timeStamp, sizeof record.timeStamp, "%s", time);
    std::snprintf(record.text, sizeof record.text, "%s", text);
    RealSmsStore().StoreMessage(record, number);
}

// The SMS windows with a few messages on the PC and a long one arrived on the SIM.
bool SaveSmsWindows(TMainform& mainform, SmsArea& sms, modemsim::SimulatedCard& card, const QString& out)
{
    StorePcMessage(1, "+491701234567", "2026-12-11  18:42:10", "Dinner at eight? I booked the table by the window.");
    StorePcMessage(2, "+441632960961", "2026-12-12  09:15:33", "Your parcel arrives today between 10:00 and 12:00.");
    StorePcMessage(1, "10086", "2026-12-12  20:01:02", "Balance 12.50 EUR, valid until 31-12-2026.");
    StorePcMessage(3, "+491701234567", "2026-12-11  18:45:00", "Eight is perfect, see you there!");
    StorePcMessage(4, "+33639980011", "", "Draft: remember to bring the charger");
    const std::string longText =
        "Welcome to your new data plan. Your monthly allowance of 20 GB starts today and renews on the first "
        "of every month. Roaming in the EU is included at no extra cost. To check what is left, send BAL to "
        "22000 or dial *100#. Thank you for choosing us.";
    // The long text arrives on the simulated card. The two waits need both the new-message notice
    // in the main window and the SIM list loaded before the pictures are taken.
    card.receiveSms({"Operator", longText, false, false, false, {}, -1});
    bool ok = RunUntil([&] { return mainform.LastNewMessage() != nullptr; });
    ok &= RunUntil([&] { return sms.Main()->Loader().SimLoaded(); });
    mainform.OpenPage(TMainform::Messages);
    // Counters are refreshed after the page opens so the folder picture counts the stored
    // messages.
    sms.Main()->RefreshCounters();
    ok &= Save(mainform, out + "/sms-folders.png");

    TFrmSmsList& list = *sms.List();
    sms.OpenBox(SmsBox::Inbox);
    // SelectRows takes row indexes of the view currently shown.
    list.SelectRows({1});
    ok &= Save(mainform, out + "/sms-list.png");
    sms.OpenView({SmsBox::Inbox, SmsStorage::Sim});
    list.SelectRows({0});
    list.OpenClick();
    ok &= Save(mainform, out + "/sms-reader.png");

    sms.OpenWrite();
    TFrmSmsEdit& composer = *sms.Composer();
    composer.Edit_Recipients->setText(QStringLiteral("+491701234567;+441632960961"));
    composer.Memo_Text->setPlainText(QStringLiteral("Running ten minutes late, the train is stuck outside the station. "
                                                    "Start without me and order the soup for me too, please!"));
    ok &= Save(mainform, out + "/sms-composer.png");

    sms.OpenView({SmsBox::Inbox, SmsStorage::Pc});
    list.SelectRows({2});
    // Row 2 of the PC inbox is read back from the list model. Its number names the conversation,
    // which is built from the same store the messages were written to.
    const SmsRecord& chosen = list.Model().Record(2);
    TFrmSmsConversation conversation(&mainform, QString::fromUtf8(chosen.number), QString(),
                                     Conversation(RealSmsStore(), chosen.number));
    ok &= Save(conversation, out + "/sms-conversation.png");
    return ok;
}

// The account page during a menu session with the simulated card (a service code that opens
// the operator's menu and one reply), then the settings pages.
bool SaveSimulatedCardWindows(const QString& out)
{
    // Boxes the start-up may ask (the first connection) are answered without a modal loop.
    ScriptedDialogService boxes(ScriptedDialogService::kCancel);
    // The card object is kept for the whole function, since the SMS pictures at the end receive a
    // message through it.
    auto card = modemsim::installInProcessCard("ready");
    SelectCardDevice("sim");
    // The engine's database of its own, so the messages stored for the pictures stay out of
    // the build's application folder.
    QTemporaryDir database;
    // The engine gets a database file inside the temporary folder. The path is set back to empty
    // before returning, while that folder still exists.
    MEC_SetDatabasePath(database.filePath(QStringLiteral("db.dat")).toStdString().c_str());
    TMainform mainform;
    AppWindows windows(&mainform, mainform.ContentPanel());
    // The pages are detached again before returning, since windows, declared after mainform, is
    // destroyed first.
    mainform.SetWindows(&windows);
    mainform.show();
    auto* account = qobject_cast<TAffixationfrm*>(windows.Window(QStringLiteral("TAffixationfrm")));
    auto* ussd = qobject_cast<Tussdfrm*>(windows.Window(QStringLiteral("Tussdfrm")));
    // Nothing is clicked until the main window reports Ready.
    bool ok = RunUntil([&] { return mainform.GetDeviceState() == DeviceState::Ready; });
    mainform.PageButton(TMainform::Account)->click();
    // Selects row 4 of the account list and acts on it as a click; the session that follows goes
    // through the ussd page.
    account->ListBoxAccount->setCurrentRow(4);
    account->ListBoxAccountClick();
    auto sendAndWait = [&](const QString& text) {
        // A send counts as done once there are two more turns than before it; for example, with 2
        // turns on record the wait ends at 4.
        const std::size_t turns = ussd->Conversation().Turns().size() + 2;
        ussd->UserEdit->setText(text);
        ussd->btnSend->click();
        return RunUntil([&] { return ussd->Conversation().Turns().size() >= turns; });
    };
    ok &= sendAndWait(QStringLiteral("*100#"));
    ok &= sendAndWait(QStringLiteral("2"));
    // The third answer is typed but not sent, so the picture shows a filled-in field.
    ussd->UserEdit->setText(QStringLiteral("1"));
    ok &= Save(mainform, out + "/account-session.png");
    ok &= SaveToolkitPage(mainform, windows, out);
    ok &= SaveSettingsPages(mainform, *windows.Settings(), out);
    ok &= SaveSmsWindows(mainform, *windows.Sms(), card->card(), out);
    mainform.SetWindows(nullptr);
    MEC_SetDatabasePath("");
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication exists, because Qt chooses its platform plugin when the application
    // is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Without an argument, the pictures go to the current folder, which is created if it is
    // missing.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    // PROJECT_SOURCE_DIR is joined to "/language" by string-literal concatenation. The manager is
    // unset again before main returns, while english still exists.
    TResStringManager english(QStringLiteral(PROJECT_SOURCE_DIR "/language"));
    SetResStringManager(&english);

    bool ok = true;
    // Each box kind and button layout gets its own picture, with texts taken from the language
    // files by number.
    TMessageBoxForm single(nullptr, BoxKind::Information, MSG_BUTTON_SINGLE);
    SetMessageText(&single, GetString(1052_msg));
    ok &= Save(single, out + "/messagebox-single.png");

    TMessageBoxForm ask(nullptr, BoxKind::Question, MSG_BUTTON_DOUBLE);
    SetMessageText(&ask, GetString(1042_msg));
    ok &= Save(ask, out + "/messagebox-double.png");

    TMessageBoxForm balance(nullptr, BoxKind::ActivateCancel, MSG_BUTTON_DOUBLE);
    SetMessageText(&balance, GetString(9026_msg));
    ok &= Save(balance, out + "/messagebox-activate.png");

    TProgressBoxForm progress(nullptr, MSG_BUTTON_SINGLE);
    SetProgressText(&progress, QStringLiteral("Deleting message 3 of 12"));
    ok &= Save(progress, out + "/progressbox-single.png");

    TProgressBoxForm progressLong(nullptr, MSG_BUTTON_NO);
    SetProgressText(&progressLong, QStringLiteral("Saving the message to +44 7700 900123, please wait"));
    ok &= Save(progressLong, out + "/progressbox-long.png");

    {
        // A main window without pages, destroyed when the block ends, before the card session
        // builds its own.
        TMainform mainform;
        ok &= Save(mainform, out + "/mainwindow.png");
    }
    ok &= SaveSimulatedCardWindows(out);

    {
        TMainform mainform;
        AppWindows windows(&mainform, mainform.ContentPanel());
        // dynamic_cast gives nullptr when the page is missing or of another type; then no picture
        // is taken and ok keeps its value.
        if (auto* page = dynamic_cast<TSet_msgform*>(windows.Window(QStringLiteral("TSet_msgform")))) {
            mainform.show();
            // The page is given the Ready state directly, since no card is connected in this
            // block.
            page->DeviceStateChanged(DeviceState::Ready);
            page->show();
            page->raise();
            QApplication::processEvents();
            page->Edit_Centre->setText(QStringLiteral("+8613800100500"));
            page->ComboBox_Validity->setCurrentIndex(2);
            ok &= Save(mainform, out + "/sms-settings.png");
        }
    }

    SetResStringManager(nullptr);
    // Exit code 1 when any save or wait failed.
    return ok ? 0 : 1;
}
