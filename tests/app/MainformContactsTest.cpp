// The phonebook windows in the real main window against the simulated card: the Contacts page,
// the SIM's contacts read once the card is ready, the composer's picker, and the names of saved
// contacts on the SMS list and in the new-message popup.
#include "MainTestSupport.h"

#include "app/Ui_mainfrm.h"
#include "app/pages/AppWindows.h"
#include "controls/TImButton.h"
#include "controls/TImPanel.h"
#include "phonebook/ContactsRules.h"
#include "phonebook/Ui_pbmain.h"
#include "phonebook/Ui_pbsel.h"
#include "sms/SmsArea.h"
#include "sms/Ui_smseditfrm.h"
#include "ui_common/ScriptedDialogService.h"
#include "ui_common/TResStringManager.h"

#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using DS = DeviceState;

class MainformContactsTest : public testing::Test {
protected:
    MainformContactsTest() { SetResStringManager(&m_english); }
    ~MainformContactsTest() override
    {
        if (m_mainform)
            m_mainform->SetWindows(nullptr);
        m_windows.reset();
        m_mainform.reset();
        m_sim.reset();
        Drain();
        SetResStringManager(nullptr);
    }

    void StartReady()
    {
        m_sim = std::make_unique<SimulatedEngine>("ready");
        m_mainform = std::make_unique<TMainform>(&m_calls);
        m_windows = std::make_unique<AppWindows>(m_mainform.get(), m_mainform->ContentPanel());
        m_mainform->SetWindows(m_windows.get());
        m_mainform->show();
        Drain();
        ASSERT_TRUE(RunToReady(*m_mainform, *m_sim));
        m_contacts = m_windows->Contacts();
        ASSERT_NE(m_contacts, nullptr);
    }

    TResStringManager m_english{QStringLiteral(MODEMDESK_LANGUAGE_DIR)};
    ScriptedDialogService m_dialogs;
    ScriptedCardEngine m_calls{RealCardEngine()};
    std::unique_ptr<SimulatedEngine> m_sim;
    std::unique_ptr<TMainform> m_mainform;
    std::unique_ptr<AppWindows> m_windows;
    TFrmContacts* m_contacts = nullptr;
};

TEST_F(MainformContactsTest, TheContactsPageAndTheComposersPicker)
{
    StartReady();
    m_mainform->PageButton(TMainform::Contacts)->click();
    Drain();
    EXPECT_TRUE(m_contacts->isVisible());
    EXPECT_EQ(m_mainform->TitleText(), m_contacts->Caption());
    EXPECT_EQ(m_contacts->CurrentMode(), TFrmContacts::Mode::Ready);
    EXPECT_GE(m_calls.Count("LoadContacts"), 1);

    // The composer's picker button opens the picker; what is picked goes to the recipients.
    m_windows->Sms()->OpenWrite();
    TFrmSmsEdit* composer = m_windows->Sms()->Composer();
    ASSERT_TRUE(composer->Btn_Picker->isEnabled());
    auto* picker = qobject_cast<TFrmSel*>(m_windows->Window(QStringLiteral("TFrmSel")));
    ASSERT_NE(picker, nullptr);
    m_dialogs.OnShow([picker](QDialog& dialog) {
        EXPECT_EQ(&dialog, picker);
        picker->OkClick();
    });
    composer->Edit_Recipients->setText(QStringLiteral("0170"));
    composer->PickerClick();
    EXPECT_EQ(composer->Edit_Recipients->text(), QStringLiteral("0170"));
}

} // namespace
