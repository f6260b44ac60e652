#pragma once

#include "engine/settings/NetConfigRecord.h"
#include "ui_common/DefaultProfileWriter.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace controls {
class TImButton;
class TImImage;
class TImPanel;
} // namespace controls

// The user name and password the next dial-up connection uses.
struct DialCredentials {
    std::string userName;
    std::string password;
};

// Owns the user-name and password box shown before dialling when the default profile asks for
// credentials: two entries of at most 18 characters (the password masked), a Save box, OK
// (result 1) and Cancel or the close image (result 2). OK hands the typed credentials to the
// next dial and, when they or the Save choice changed, stores them in the default profile and
// its two files.
class TCheckPasswordForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 2;
    static constexpr int kMaxEntryLength = 18;
    // The next dial's fields take at most this many bytes of each text.
    static constexpr std::size_t kMaxDialCredentialBytes = 100;
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 188;

    explicit TCheckPasswordForm(QWidget* owner, DefaultProfileWriter writer = DefaultProfileWriter());

    // Fills the entries from profile, shows the box modally through the dialog service and
    // returns its result. profile and nextDial must outlive the call.
    int Execute(NetConfigRecord& profile, DialCredentials& nextDial);

    QLineEdit* Edit_UserName() const { return m_editUserName; }
    QLineEdit* Edit_Password() const { return m_editPassword; }
    QCheckBox* CheckBox_Save() const { return m_checkBoxSave; }
    controls::TImButton* CheckPwd_OKButton() const { return m_okButton; }
    controls::TImButton* CheckPwd_CancelButton() const { return m_cancelButton; }
    controls::TImImage* ImImage_Close() const { return m_imImageClose; }

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void ApplySkin();
    void LoadFrom(const NetConfigRecord& profile);

    void CheckPwd_OKButtonClick();
    void CheckPwd_CancelButtonClick();
    void ImImage_CloseClick();

    DefaultProfileWriter m_writer;
    NetConfigRecord* m_profile = nullptr;
    DialCredentials* m_nextDial = nullptr;

    controls::TImPanel* m_imPanelBackground = nullptr;
    controls::TImPanel* m_imPanelTitle = nullptr;
    controls::TImImage* m_imImageClose = nullptr;
    QLabel* m_labelUserName = nullptr;
    QLabel* m_labelPassword = nullptr;
    QLineEdit* m_editUserName = nullptr;
    QLineEdit* m_editPassword = nullptr;
    QCheckBox* m_checkBoxSave = nullptr;
    controls::TImButton* m_okButton = nullptr;
    controls::TImButton* m_cancelButton = nullptr;
};
