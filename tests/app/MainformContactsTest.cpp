// The phonebook windows in the real main window against the simulated card: the Contacts page,
// the SIM's contacts read once the card is ready, the composer's picker, and the names of saved
// contacts on the SMS list and in the new-message popup.
#include "MainWindowFixture.h"

#include "app/notices/NoticePopups.h"
#include "engine/FieldText.h"
#include "phonebook/ContactsRules.h"
#include "phonebook/Ui_pbmain.h"
#include "phonebook/Ui_pbsel.h"
#include "sms/SmsArea.h"
#include "sms/Ui_newmsgfrm.h"
#include "sms/Ui_smseditfrm.h"
#include "ui_common/EngineTask.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using DS = DeviceState;

class MainformContactsTest : public MainWindowFixture {
protected:
    void StartReady()
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowFixture::StartReady("ready", {.shown = Shown::First}));
        m_contacts = m_windows->Contacts();
        ASSERT_NE(m_contacts, nullptr);
    }

    TFrmContacts* m_contacts = nullptr;
};

TEST_F(MainformContactsTest, TheContactsPageAndTheComposersPicker)
{
    StartReady();
    ClickPage(TMainform::Contacts);
    EXPECT_TRUE(m_contacts->isVisible());
    EXPECT_EQ(m_mainform->TitleText(), m_contacts->Caption());
    EXPECT_EQ(m_contacts->CurrentMode(), TFrmContacts::Mode::Ready);
    EXPECT_GE(m_calls.Count("LoadContacts"), 1);

    // The composer's picker button opens the picker; what is picked goes to the recipients.
    m_windows->Sms()->OpenWrite();
    TFrmSmsEdit* composer = m_windows->Sms()->Composer();
    ASSERT_TRUE(composer->Btn_Picker->isEnabled());
    auto* picker = FindWindow<TFrmSel>();
    ASSERT_NE(picker, nullptr);
    m_dialogs.OnShow([picker](QDialog& dialog) {
        EXPECT_EQ(&dialog, picker);
        picker->OkClick();
    });
    composer->Edit_Recipients->setText(QStringLiteral("0170"));
    composer->PickerClick();
    EXPECT_EQ(composer->Edit_Recipients->text(), QStringLiteral("0170"));
}

// The SIM's contacts come from the simulated card once it is ready; an SMS from one of them is
// named in the popup; a PC contact with three numbers pasted into the SIM becomes three
// contacts on the card.
TEST_F(MainformContactsTest, TheSimsContactsNameSendersAndTakeAPcContactPerNumber)
{
    StartReady();
    ASSERT_TRUE(PumpUntil([&] {
        SettleCardCalls(1);
        return m_contacts->SimLoaded();
    }));
    ClickPage(TMainform::Contacts);
    m_contacts->SelectNode(contactsrules::SimRoot);
    std::vector<QString> names;
    for (const ContactRecord& r : m_contacts->Rows())
        names.push_back(FieldText(r.name));
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Anna Schmidt"), QStringLiteral("Bob"), QStringLiteral("Service"),
                                           QString::fromUtf8("Мария")}));
    EXPECT_EQ(m_contacts->Label_SimUse->text(), QStringLiteral("SIM card: 4/250"));

    m_sim->Card().receiveSms({"+491701234567", "hello", false, false, false, {}, -1});
    ASSERT_TRUE(PumpUntil([&] { return m_mainform->LastNewMessage() != nullptr; }));
    EXPECT_STREQ(m_mainform->LastNewMessage()->name, "Anna Schmidt");
    ASSERT_NE(m_mainform->Popups().SmsPopup(), nullptr);
    EXPECT_EQ(m_mainform->Popups().SmsPopup()->Text(), QStringLiteral("Anna Schmidt\r\nhello"));

    ContactRecord pc{};
    pc.storage = contacts::PcStorage;
    std::strcpy(pc.name, "Carl");
    std::strcpy(pc.numbers[0].number, "+4917099");
    std::strcpy(pc.numbers[1].number, "03099");
    std::strcpy(pc.numbers[2].number, "04099");
    ASSERT_EQ(AwaitEngine([&] { return m_calls.AddContact(pc); }), 0);
    m_contacts->SelectNode(contactsrules::PcRoot);
    m_contacts->RefreshList();
    ASSERT_EQ(m_contacts->Rows().size(), 1u);
    m_contacts->TickRows({0});
    m_contacts->CopyClick();
    m_contacts->SelectNode(contactsrules::SimRoot);
    m_contacts->PasteClick();
    int used = 0;
    std::vector<std::string> numbers;
    m_sim->Card().inspect([&](const modemsim::CardModel& m) {
        used = m.phonebook().used("SM");
        for (const auto& [index, slot] : m.phonebook().entries("SM")) {
            if (slot.text == "Carl")
                numbers.push_back(slot.number);
        }
    });
    EXPECT_EQ(used, 7);
    EXPECT_EQ(numbers, (std::vector<std::string>{"+4917099", "03099", "04099"}));
    EXPECT_EQ(m_contacts->Rows().size(), 7u);
}

} // namespace
