// The contacts window, the editor, the viewer and the picker against the card-engine double over
// an in-memory phonebook, with the English texts and scripted boxes.
#include "ScriptedCardEngine.h"
#include "SettleCardCalls.h"
#include "Shots.h"

#include "engine/FieldText.h"
#include "phonebook/ContactsRules.h"
#include "phonebook/Ui_pbedit.h"
#include "phonebook/Ui_pbmain.h"
#include "phonebook/Ui_pbsel.h"
#include "phonebook/Ui_pbview.h"
#include "ui_common/ScriptedDialogService.h"
#include "ui_common/TResStringManager.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace contactsrules;

// Drives the contacts window, the editor, the viewer and the picker against ScriptedCardEngine's
// in-memory phonebook, with English texts and dialog boxes whose answers are scripted. Open builds
// all four windows over whatever the test has put into the phonebook before it, so contacts must
// be added first. It wires the editor to the contacts window, replaces the composer with a
// recorder and shows the panel. Ready reports a ready card and lets the started card calls settle,
// which is what brings the SIM's contacts in. The helpers read back the listed names and the texts
// of the boxes shown so far, and the assertions compare these, together with the engine's store,
// against expected values.
class ContactsWindowTest : public testing::Test {
protected:
    ContactsWindowTest()
    {
        // The string manager is installed before any window is built, so the windows built in Open
        // read English texts from it.
        SetResStringManager(&m_english);
        m_panel.resize(640, 324);
    }
    ~ContactsWindowTest() override
    {
        // The contacts window is destroyed explicitly, while the string manager is still
        // installed; the editor, viewer and picker are children of m_panel and go when it is
        // destroyed.
        m_contacts.reset();
        SetResStringManager(nullptr);
    }

    // The windows over the phonebook filled so far.
    void Open()
    {
        m_contacts = std::make_unique<TFrmContacts>(&m_panel, m_engine);
        m_editor = new TFmEditPB(&m_panel, m_engine);
        m_viewer = new TFrmViewPB(&m_panel, m_engine);
        m_picker = new TFrmSel(&m_panel, m_engine);
        // The editor is given the contacts window before the windows are wired to each other.
        m_editor->SetContacts(m_contacts.get());
        ContactsShell shell;
        // Recipients are recorded in m_composed instead of opening a message window, so
        // NewMessageClick can be checked directly.
        shell.openComposer = [this](const QString& recipients) { m_composed.push_back(recipients); };
        m_contacts->SetShell(shell);
        m_contacts->SetWindows(m_editor, m_viewer, m_picker);
        m_panel.show();
        m_contacts->show();
    }

    void Ready()
    {
        m_contacts->DeviceStateChanged(DeviceState::Ready);
        // Without settling, the SIM load that the state change starts might not have finished when
        // the assertions run.
        SettleCardCalls();
    }

    std::vector<QString> ListNames() const
    {
        std::vector<QString> names;
        for (const ContactRecord& r : m_contacts->Rows())
            names.push_back(FieldText(r.name));
        return names;
    }

    std::vector<QString> Boxes() const
    {
        std::vector<QString> texts;
        for (const ShownDialog& box : m_boxes.Shown())
            texts.push_back(box.text);
        return texts;
    }

    TResStringManager m_english{QStringLiteral(MODEMDESK_LANGUAGE_DIR)};
    ScriptedDialogService m_boxes;
    ScriptedCardEngine m_engine;
    QWidget m_panel;
    std::unique_ptr<TFrmContacts> m_contacts;
    TFmEditPB* m_editor = nullptr;
    TFrmViewPB* m_viewer = nullptr;
    TFrmSel* m_picker = nullptr;
    std::vector<QString> m_composed;
};

TEST_F(ContactsWindowTest, TheSimRootComesWithTheReadyCardAndGoesWithIt)
{
    m_engine.phonebook.Put(2, "Anna", {"0170111"});
    m_engine.phonebook.Put(0, "Bert", {"0170222"});
    Open();
    // Before the card is ready there is only the PC root, only PC contacts are listed, and the SIM
    // counter reads 0/0.
    EXPECT_EQ(m_contacts->TvFolders->topLevelItemCount(), 1);
    EXPECT_EQ(ListNames(), std::vector<QString>{QStringLiteral("Anna")});
    EXPECT_EQ(m_contacts->Label_SimUse->text(), QStringLiteral("SIM card: 0/0"));

    Ready();
    ASSERT_TRUE(m_contacts->SimLoaded());
    ASSERT_EQ(m_contacts->TvFolders->topLevelItemCount(), 2);
    // The SIM has room, so it is shown first.
    EXPECT_EQ(m_contacts->CurrentNode(), SimRoot);
    EXPECT_EQ(ListNames(), std::vector<QString>{QStringLiteral("Bert")});
    EXPECT_EQ(m_contacts->Label_SimUse->text(), QStringLiteral("SIM card: 1/250"));
    EXPECT_EQ(m_contacts->Label_PcUse->text(), QStringLiteral("This computer: 1/1000"));
    test_support::SaveShotIfAsked(m_panel, QStringLiteral("contacts-page"));

    // Going offline removes the SIM root, moves the selection back to the PC root and disables the
    // picker's storage choice.
    m_contacts->DeviceStateChanged(DeviceState::Offline);
    EXPECT_EQ(m_contacts->TvFolders->topLevelItemCount(), 1);
    EXPECT_EQ(m_contacts->CurrentNode(), PcRoot);
    EXPECT_EQ(ListNames(), std::vector<QString>{QStringLiteral("Anna")});
    EXPECT_FALSE(m_picker->ComboBox_Storage->isEnabled());
}

TEST_F(ContactsWindowTest, AFailedSimReadIsTriedAgainByTheTimer)
{
    m_engine.phonebook.Put(0, "Bert", {"0170222"});
    // A single failure is queued, so only the first SIM load fails; the timer slot is called
    // directly instead of waiting for the timer, and the second load succeeds.
    m_engine.failures["LoadContacts"] = {7309};
    Open();
    Ready();
    EXPECT_FALSE(m_contacts->SimLoaded());
    EXPECT_TRUE(m_contacts->LoadSimTimer().isActive());
    m_contacts->Timer_LoadSimTimer();
    SettleCardCalls();
    EXPECT_TRUE(m_contacts->SimLoaded());
    EXPECT_EQ(m_contacts->TvFolders->topLevelItemCount(), 2);
}

TEST_F(ContactsWindowTest, ExportWritesTheTickedRowsOnly)
{
    m_engine.phonebook.PutGroup(2, 2009, "Family");
    m_engine.phonebook.Put(2, "Anna", {"0170111", "0301"}, 2009);
    m_engine.phonebook.Put(2, "Bert", {"0170222"});
    m_engine.phonebook.Put(2, "Carl", {"0170333"});
    Open();
    ASSERT_EQ(ListNames(), (std::vector<QString>{QStringLiteral("Anna"), QStringLiteral("Bert"), QStringLiteral("Carl")}));
    // Rows 0 and 2 are ticked; the export and the message below use only those rows.
    m_contacts->TickRows({0, 2});
    QTemporaryDir dir;
    ASSERT_TRUE(m_contacts->ExportTo(dir.filePath(QStringLiteral("contacts.csv"))));
    // The exported file gets ".txt" appended to the given name. Its lines end in CRLF, and the
    // group column is empty for a contact without a group.
    QFile file(dir.filePath(QStringLiteral("contacts.csv.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("Anna\t0170111\t0301\t\t\tFamily\r\nCarl\t0170333\t\t\t\t\r\n"));

    // The new message takes the first number of each ticked row, joined with ';'.
    m_contacts->NewMessageClick();
    EXPECT_EQ(m_composed, std::vector<QString>{QStringLiteral("0170111;0170333")});
}

TEST_F(ContactsWindowTest, TwoNewGroupsInARowAndDeletingOneWithItsContacts)
{
    m_engine.phonebook.Put(2, "Anna", {"0170111"});
    Open();
    // Group ids are handed out from 2009 upwards, and the names follow the first-free rule, so the
    // second group is "my group 0".
    const std::uint32_t first = m_contacts->NewGroupClick();
    const std::uint32_t second = m_contacts->NewGroupClick();
    EXPECT_EQ(first, 2009u);
    EXPECT_EQ(second, 2010u);
    EXPECT_EQ(m_engine.GroupName(first, 2), "my group");
    EXPECT_EQ(m_engine.GroupName(second, 2), "my group 0");

    // Renaming to a name already in use fails and shows a box; the group keeps its name until the
    // next rename.
    EXPECT_FALSE(m_contacts->RenameGroup(second, QStringLiteral("my group")));
    EXPECT_EQ(Boxes().back(), QStringLiteral("A group with this name already exists."));
    EXPECT_TRUE(m_contacts->RenameGroup(second, QStringLiteral("Family")));
    EXPECT_EQ(m_engine.GroupName(second, 2), "Family");

    // Anna goes into Family by a cut and paste.
    m_contacts->SelectNode(PcRoot);
    m_contacts->TickRows({0});
    m_contacts->CutClick();
    m_contacts->SelectNode(second);
    m_contacts->PasteClick();
    EXPECT_EQ(ListNames(), std::vector<QString>{QStringLiteral("Anna")});
    // After a cut has been pasted the clipboard is empty, so it cannot be pasted again.
    EXPECT_EQ(m_contacts->Clipboard(), ClipMode::Empty);

    // The OK answer is queued before the click because the confirmation box is shown during
    // DeleteGroupClick; the group goes with its contact, only the first group remains, and the
    // selection returns to the PC root.
    m_boxes.AnswerNext(ScriptedDialogService::kOk);
    m_contacts->DeleteGroupClick();
    EXPECT_EQ(Boxes().back(), QStringLiteral("Delete the group \"Family\" and its contacts?"));
    EXPECT_TRUE(m_engine.Contacts(2).empty());
    EXPECT_EQ(m_engine.Groups(2).size(), 1u);
    EXPECT_EQ(m_contacts->CurrentNode(), PcRoot);
}

TEST_F(ContactsWindowTest, PastingIntoAFullSimStopsAndSaysSo)
{
    // With room for one SIM entry, the first copy succeeds and the next one gets the full answer.
    // The boxes show progress, the message text and the reason for stopping, and the PC keeps all
    // three contacts because this is a copy.
    m_engine.phonebook.sizes[0].capacity = 1;
    m_engine.phonebook.Put(2, "Anna", {"0170111"});
    m_engine.phonebook.Put(2, "Bert", {"0170222"});
    m_engine.phonebook.Put(2, "Carl", {"0170333"});
    Open();
    Ready();
    m_contacts->SelectNode(PcRoot);
    m_contacts->TickRows({0, 1, 2});
    m_contacts->CopyClick();
    m_contacts->SelectNode(SimRoot);
    m_contacts->PasteClick();
    EXPECT_EQ(ListNames(), std::vector<QString>{QStringLiteral("Anna")});
    EXPECT_EQ(Boxes(), (std::vector<QString>{QStringLiteral("Copying contacts..."), GetString(4081_msg),
                                             QStringLiteral("Not all contacts could be pasted: SIM card is full.")}));
    EXPECT_EQ(m_engine.Contacts(2).size(), 3u);
}

TEST_F(ContactsWindowTest, DeletingAndSearching)
{
    for (const char* name : {"Anna", "Bert", "Carl", "Dora"})
        m_engine.phonebook.Put(2, name, {"0170"});
    Open();
    m_contacts->Edit_Search->setText(QStringLiteral("r"));
    // Only names that contain "r" remain listed.
    m_contacts->SearchClick();
    EXPECT_EQ(ListNames(), (std::vector<QString>{QStringLiteral("Bert"), QStringLiteral("Carl"), QStringLiteral("Dora")}));
    m_contacts->TickRows({0, 1, 2});
    m_boxes.AnswerNext(ScriptedDialogService::kOk);
    m_contacts->DeleteClick();
    EXPECT_EQ(m_engine.Contacts(2).size(), 1u);
    // Clearing the text is enough to bring back the full list, without another SearchClick.
    m_contacts->Edit_Search->clear();
    EXPECT_EQ(ListNames(), std::vector<QString>{QStringLiteral("Anna")});
    EXPECT_EQ(m_contacts->Label_Count->text(), QStringLiteral("Contacts: 1"));
}

TEST_F(ContactsWindowTest, SortingByAColumnAndBack)
{
    m_engine.phonebook.Put(2, "bert", {"3"});
    m_engine.phonebook.Put(2, "Anna", {"2"});
    m_engine.phonebook.Put(2, "Carl", {"1"});
    Open();
    // The default order sorts names without regard to case, so the lowercase name sits between the
    // others.
    EXPECT_EQ(ListNames(), (std::vector<QString>{QStringLiteral("Anna"), QStringLiteral("bert"), QStringLiteral("Carl")}));
    m_contacts->SortBy(1);
    EXPECT_EQ(ListNames(), (std::vector<QString>{QStringLiteral("Carl"), QStringLiteral("bert"), QStringLiteral("Anna")}));
    // SortBy(1) reverses the name order, and SortBy(2) orders by the numbers 1, 2, 3.
    m_contacts->SortBy(2);
    EXPECT_EQ(ListNames(), (std::vector<QString>{QStringLiteral("Carl"), QStringLiteral("Anna"), QStringLiteral("bert")}));
}

TEST_F(ContactsWindowTest, ImportingAVCardMergesWhatSharesANumberWhenAsked)
{
    m_engine.phonebook.Put(2, "Anna", {"+49170111222"});
    Open();
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("phone.vcf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first card's mobile is the existing number without its international prefix and still
    // counts as shared. The second card is new, and the third has neither name nor number, so it
    // is left out and named in the report.
    file.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna M.\r\nTEL;TYPE=CELL:0170111222\r\nTEL;TYPE=HOME:030999\r\n"
               "EMAIL:anna@example.org\r\nEND:VCARD\r\n"
               "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bert\r\nTEL;TYPE=CELL:0170222\r\nEND:VCARD\r\n"
               "BEGIN:VCARD\r\nVERSION:3.0\r\nNOTE:nobody\r\nEND:VCARD\r\n");
    file.close();
    m_boxes.AnswerNext(ScriptedDialogService::kOk);
    m_contacts->ImportFrom(file.fileName());
    ASSERT_GE(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0], QStringLiteral("1 of these contacts share a number with a contact on this computer. "
                                         "Add their details to those contacts instead of adding them again?"));
    EXPECT_TRUE(Boxes().back().startsWith(QStringLiteral("Imported: 1. Added to existing contacts: 1. Left out: 1.")))
        << Boxes().back().toStdString();
    EXPECT_TRUE(Boxes().back().contains(QStringLiteral("card 3: no name and no number")));
    EXPECT_EQ(ListNames(), (std::vector<QString>{QStringLiteral("Anna"), QStringLiteral("Bert")}));
    // The merge keeps the existing mobile and adds the home number in the next slot and the
    // e-mail.
    const ContactRecord anna = m_contacts->Rows().front();
    EXPECT_STREQ(anna.numbers[0].number, "+49170111222");
    EXPECT_STREQ(anna.numbers[1].number, "030999");
    EXPECT_STREQ(anna.email, "anna@example.org");

    // Declining the merge adds the contact again; the export writes what is ticked.
    m_boxes.AnswerNext(ScriptedDialogService::kCancel);
    m_contacts->ImportFrom(file.fileName());
    // Declining the merge adds the first card again as a new contact, alongside the second card,
    // giving four.
    EXPECT_EQ(ListNames().size(), 4u);
    m_contacts->TickRows({0, 2});
    ASSERT_TRUE(m_contacts->ExportVCardTo(dir.filePath(QStringLiteral("out.vcf")), vcard::Version::V40));
    QFile out(dir.filePath(QStringLiteral("out.vcf")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const vcard::ReadResult back = vcard::Read(out.readAll());
    ASSERT_EQ(back.contacts.size(), 2u);
    EXPECT_STREQ(back.contacts[0].name, "Anna");
}

// ---- the editor ------------------------------------------------------------------------------

TEST_F(ContactsWindowTest, SavingWithoutAMobileSavesNothing)
{
    Open();
    m_contacts->NewContactClick();
    ASSERT_TRUE(m_editor->isVisible());
    m_editor->Edit_Name->setText(QStringLiteral("Anna"));
    // With no mobile, OkClick returns false, shows a box and keeps the editor open; nothing
    // reaches the store.
    EXPECT_FALSE(m_editor->OkClick());
    EXPECT_EQ(Boxes().back(), QStringLiteral("Please enter a name and a mobile number."));
    EXPECT_TRUE(m_engine.Contacts(2).empty());

    m_editor->Edit_Mobile->setText(QStringLiteral("+4917012345"));
    EXPECT_TRUE(m_editor->OkClick());
    EXPECT_FALSE(m_editor->isVisible());
    EXPECT_EQ(ListNames(), std::vector<QString>{QStringLiteral("Anna")});
}

TEST_F(ContactsWindowTest, ChoosingTheSimFitsTheFieldsToIt)
{
    Open();
    Ready();
    m_contacts->SelectNode(PcRoot);
    m_contacts->NewContactClick();
    m_editor->Edit_Mobile->setText(QStringLiteral("+49170123456789012345678"));
    m_editor->Edit_Home->setText(QStringLiteral("0301234"));
    m_editor->Edit_Email->setText(QStringLiteral("anna@example.org"));
    m_editor->Edit_Name->setText(QString::fromUtf8("Александра Петрова"));
    EXPECT_EQ(m_editor->Edit_Name->text(), QString::fromUtf8("Александра Петрова"));
    test_support::SaveShotIfAsked(m_panel, QStringLiteral("contact-editor"));

    // Choosing the SIM cuts the 24-character mobile to 20. It clears and disables the home number,
    // and disables the e-mail and the group. It also refits the name, and later typing is cut as
    // it is entered.
    m_editor->RbSim->setChecked(true);
    EXPECT_EQ(m_editor->Edit_Mobile->text(), QStringLiteral("+4917012345678901234"));
    EXPECT_TRUE(m_editor->Edit_Mobile->isEnabled());
    EXPECT_FALSE(m_editor->Edit_Home->isEnabled());
    EXPECT_TRUE(m_editor->Edit_Home->text().isEmpty());
    EXPECT_FALSE(m_editor->Edit_Email->isEnabled());
    EXPECT_FALSE(m_editor->ComboBox_Group->isEnabled());
    // Cyrillic names are three characters shorter than the SIM's fourteen.
    EXPECT_EQ(m_editor->Edit_Name->text(), QString::fromUtf8("Александра "));
    m_editor->Edit_Name->setText(QStringLiteral("Annabelle Schmidt"));
    EXPECT_EQ(m_editor->Edit_Name->text(), QStringLiteral("Annabelle Schm"));
    ASSERT_TRUE(m_editor->OkClick());
    ASSERT_EQ(m_engine.Contacts(0).size(), 1u);
    EXPECT_STREQ(m_engine.Contacts(0)[0].name, "Annabelle Schm");
}

TEST_F(ContactsWindowTest, LettersPastedIntoANumberPutTheNumberBack)
{
    Open();
    Ready();
    m_contacts->NewContactClick();
    m_editor->Edit_Mobile->setText(QStringLiteral("0170"));
    // An insert containing letters is refused as a whole, and the text and the cursor return to
    // where they were; an insert of allowed characters only is kept.
    m_editor->Edit_Mobile->insert(QStringLiteral("12ab"));
    EXPECT_EQ(m_editor->Edit_Mobile->text(), QStringLiteral("0170"));
    EXPECT_EQ(m_editor->Edit_Mobile->cursorPosition(), 4);
    m_editor->Edit_Mobile->insert(QStringLiteral("12#"));
    EXPECT_EQ(m_editor->Edit_Mobile->text(), QStringLiteral("017012#"));
}

TEST_F(ContactsWindowTest, SavingANumberTellsTheNameAndEditingKeepsTheStorage)
{
    m_engine.phonebook.PutGroup(2, 2009, "Family");
    Open();
    QString saved;
    // SaveNumber opens the editor with the number filled in and the SIM choice disabled; after the
    // save, the callback receives the saved name.
    m_contacts->SaveNumber(QStringLiteral("+4917099"), nullptr, [&saved](const QString& name) { saved = name; });
    EXPECT_EQ(m_editor->Edit_Mobile->text(), QStringLiteral("+4917099"));
    EXPECT_FALSE(m_editor->RbSim->isEnabled());
    m_editor->Edit_Name->setText(QStringLiteral("Dora"));
    m_editor->ComboBox_Group->setCurrentIndex(m_editor->ComboBox_Group->findText(QStringLiteral("Family")));
    ASSERT_TRUE(m_editor->OkClick());
    EXPECT_EQ(saved, QStringLiteral("Dora"));
    ASSERT_EQ(m_engine.Contacts(2).size(), 1u);
    EXPECT_EQ(m_engine.Contacts(2)[0].groupId, 2009u);

    m_contacts->SelectNode(PcRoot);
    m_contacts->TickRows({0});
    m_contacts->EditClick();
    // When editing, the storage cannot be changed, and saving replaces the contact instead of
    // adding a second one.
    EXPECT_FALSE(m_editor->RbPc->isEnabled());
    m_editor->Edit_Name->setText(QStringLiteral("Dora B."));
    ASSERT_TRUE(m_editor->OkClick());
    EXPECT_EQ(ListNames(), std::vector<QString>{QStringLiteral("Dora B.")});
    EXPECT_EQ(m_engine.Contacts(2).size(), 1u);

    m_contacts->TickRows({0});
    m_contacts->ViewClick();
    // The viewer shows the group's name and the storage text, not their ids.
    EXPECT_EQ(m_viewer->ShownValue(TFrmViewPB::Group), QStringLiteral("Family"));
    EXPECT_EQ(m_viewer->ShownValue(TFrmViewPB::Storage), QStringLiteral("This computer"));
}

// ---- the picker ------------------------------------------------------------------------------

TEST_F(ContactsWindowTest, PickingTwoContactsGivesTheirNumbersJoined)
{
    m_engine.phonebook.Put(2, "Anna", {"0170111", "0301111"});
    m_engine.phonebook.Put(2, "Bert", {"0170222"});
    m_engine.phonebook.Put(2, "Carl", {"0170333"});
    Open();
    // OnShow runs while the picker is open, so the test acts inside it. The third contact is moved
    // first. The contact with two numbers then shows the number box, and setting column 1 chooses
    // its second number before it is moved.
    m_boxes.OnShow([this](QDialog& dialog) {
        ASSERT_EQ(&dialog, m_picker);
        ASSERT_EQ(m_picker->LvAvailable->topLevelItemCount(), 3);
        m_picker->MoveRow(m_picker->LvAvailable->topLevelItem(2));
        QTreeWidgetItem* anna = m_picker->LvAvailable->topLevelItem(0);
        anna->setSelected(true);
        EXPECT_TRUE(m_picker->ComboBox_Number->isVisibleTo(m_picker));
        EXPECT_EQ(m_picker->NumbersOf(anna), (QStringList{QStringLiteral("0170111"), QStringLiteral("0301111")}));
        anna->setText(1, QStringLiteral("0301111"));
        m_picker->MoveTicked(m_picker->LvAvailable);
        test_support::SaveShotIfAsked(*m_picker, QStringLiteral("contact-picker"));
        m_picker->OkClick();
    });
    // Numbers are joined with ';' in the order the contacts were moved.
    EXPECT_EQ(m_picker->PickNumbers(), QStringLiteral("0170333;0301111"));

    // Cancelling the picker gives an empty string.
    m_boxes.OnShow([this](QDialog&) { m_picker->CancelClick(); });
    EXPECT_EQ(m_picker->PickNumbers(), QString());
}

} // namespace
