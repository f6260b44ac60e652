/*
 * Builds a frameless, fixed-size dialog that asks for a dial-up user name and password with a Save
 * check box, fills it from a network profile and writes the result back. Execute stores pointers
 * to the profile and to the next-dial credentials for one modal run through the dialog service.
 * The OK handler reads them, changes the profile only when something differs and saves it through
 * the writer. Cancel, the close image and reject all end the dialog with kResultCancel.
 */
#include "ui_common/Ui_checkpassword.h"

#include "controls/TImButton.h"
#include "controls/TImImage.h"
#include "controls/TImPanel.h"
#include "controls/Theme.h"
#include "platform/core/RecordFile.h"
#include "ui_common/DialogService.h"
#include "ui_common/EntryBoxParts.h"
#include "ui_common/FormSkin.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kTitleHeight = 28;
constexpr int kLabelLeft = 20;
constexpr int kEntryLeft = 104;
// The entry boxes run from kEntryLeft to 20 pixels short of the right edge.
constexpr int kEntryWidth = TCheckPasswordForm::kWidth - kEntryLeft - 20;
constexpr int kEntryHeight = 24;
constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 26;
// The buttons sit 14 pixels above the bottom edge.
constexpr int kButtonTop = TCheckPasswordForm::kHeight - kButtonHeight - 14;


// The profile stores the Save flag as these texts. On loading, any stored value other than kSaveOn
// counts as off.
const char* const kSaveOn = "1";
const char* const kSaveOff = "0";

QLabel* makeFieldLabel(QWidget* parent, const char* name, int top)
{
    QLabel* label = entry_box::MakeLabel(parent, name);
    // Each label ends 6 pixels before its entry box starts.
    label->setGeometry(kLabelLeft, top, kEntryLeft - kLabelLeft - 6, kEntryHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QLineEdit* makeField(QWidget* parent, const char* name, int top)
{
    QLineEdit* edit = entry_box::MakeEntry(parent, name, TCheckPasswordForm::kMaxEntryLength);
    edit->setGeometry(kEntryLeft, top, kEntryWidth, kEntryHeight);
    return edit;
}

// At most maxBytes of text, never cutting a character in two.
std::string boundedUtf8(const QString& text, std::size_t maxBytes)
{
    const std::string bytes = text.toStdString();
    return bytes.substr(0, platform::utf8PrefixLength(bytes, maxBytes));
}

} // namespace

TCheckPasswordForm::TCheckPasswordForm(QWidget* owner, DefaultProfileWriter writer)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
    , m_writer(std::move(writer))
{
    setObjectName(QStringLiteral("CheckPasswordForm"));
    setFixedSize(kWidth, kHeight);
    // The title is set before CreateControls because the title bar copies its caption from
    // windowTitle().
    setWindowTitle(GetString(1185_msg));
    CreateControls();
    // ApplySkin comes after CreateControls because it hands the created controls to ApplyFormSkin.
    ApplySkin();
}

void TCheckPasswordForm::CreateControls()
{
    using controls::TImButton;
    using controls::TImImage;
    namespace theme = controls::theme;

    m_imPanelBackground = entry_box::MakeBackground(this, "ImPanel_Backgroud", kWidth, kHeight);
    m_imPanelTitle = entry_box::MakeTitleBar(this, "ImPanel_Title", kWidth, kTitleHeight);
    m_imPanelTitle->SetCaption(windowTitle());
    m_imImageClose = entry_box::MakeCloseImage(this, kWidth, kTitleHeight);
    // The close image ends the dialog as a cancel, through ImImage_CloseClick.
    connect(m_imImageClose, &TImImage::clicked, this, &TCheckPasswordForm::ImImage_CloseClick);

    m_labelUserName = makeFieldLabel(this, "Label_UserName", 46);
    m_labelUserName->setText(GetString(3057_msg));
    m_editUserName = makeField(this, "Edit_UserName", 46);
    m_labelPassword = makeFieldLabel(this, "Label_Password", 80);
    m_labelPassword->setText(GetString(3058_msg));
    m_editPassword = makeField(this, "Edit_Password", 80);
    m_editPassword->setEchoMode(QLineEdit::Password);

    m_checkBoxSave = new QCheckBox(this);
    m_checkBoxSave->setObjectName(QStringLiteral("CheckBox_Save"));
    m_checkBoxSave->setFont(theme::font(9));
    m_checkBoxSave->setText(GetString(6034_msg));
    m_checkBoxSave->setGeometry(kLabelLeft, 114, kWidth - 2 * kLabelLeft, 22);

    m_okButton = new TImButton(this, TImButton::Look::Primary);
    m_okButton->setObjectName(QStringLiteral("CheckPwd_OKButton"));
    m_okButton->setText(GetString(6_msg));
    m_cancelButton = new TImButton(this, TImButton::Look::Secondary);
    m_cancelButton->setObjectName(QStringLiteral("CheckPwd_CancelButton"));
    m_cancelButton->setText(GetString(7_msg));
    // Cancel sits 20 pixels from the right edge, with OK 10 pixels to its left, so OK starts
    // kButtonWidth + 10 pixels before Cancel.
    const int cancelLeft = kWidth - 20 - kButtonWidth;
    m_cancelButton->setGeometry(cancelLeft, kButtonTop, kButtonWidth, kButtonHeight);
    m_okButton->setGeometry(cancelLeft - 10 - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight);
    connect(m_okButton, &TImButton::clicked, this, &TCheckPasswordForm::CheckPwd_OKButtonClick);
    connect(m_cancelButton, &TImButton::clicked, this, &TCheckPasswordForm::CheckPwd_CancelButtonClick);

    // Tab moves from the user name to the password, then Save, OK and Cancel.
    setTabOrder(m_editUserName, m_editPassword);
    setTabOrder(m_editPassword, m_checkBoxSave);
    setTabOrder(m_checkBoxSave, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);
}

void TCheckPasswordForm::ApplySkin()
{
    // The check box takes the key of the window's prefix from either skin manager.
    ApplyFormSkin({{QStringLiteral("CHECKPASSWD.CHECKPWD_CANCELBUTTON"), m_cancelButton},
                   {QStringLiteral("CHECKPASSWD.CHECKPWD_OKBUTTON"), m_okButton},
                   {QStringLiteral("CHECKPASSWD.IMIMAGE_CLOSE"), m_imImageClose},
                   {QStringLiteral("CHECKPASSWD.IMPANEL_BACKGROUD"), m_imPanelBackground},
                   {QStringLiteral("CHECKPASSWD.IMPANEL_TITLE"), m_imPanelTitle},
                   {QStringLiteral("CHECKPASSWD.LABEL_PASSWORD"), m_labelPassword},
                   {QStringLiteral("CHECKPASSWD.LABEL_USERNAME"), m_labelUserName},
                   {QStringLiteral("CHECKPASSWD.CHECKBOX_SAVE"), m_checkBoxSave}});
}

int TCheckPasswordForm::Execute(NetConfigRecord& profile, DialCredentials& nextDial)
{
    // The pointers are valid only during the modal run. Clearing them afterwards makes a later OK
    // close the dialog without touching the records.
    m_profile = &profile;
    m_nextDial = &nextDial;
    LoadFrom(profile);
    // Under ScriptedDialogService this returns at once with the scripted answer, without running a
    // loop.
    const int result = GetDialogService().ExecModal(*this);
    m_profile = nullptr;
    m_nextDial = nullptr;
    return result;
}

void TCheckPasswordForm::LoadFrom(const NetConfigRecord& profile)
{
    // Filled on every showing: the default profile may have changed since the last one, and
    // credentials typed without Save are not kept for the next connection.
    const bool saved = profile.text(NetConfigRecord::SaveCredentials) == kSaveOn;
    m_editUserName->setText(saved ? QString::fromStdString(profile.text(NetConfigRecord::UserName)) : QString());
    m_editPassword->setText(saved ? QString::fromStdString(profile.text(NetConfigRecord::Password)) : QString());
    m_checkBoxSave->setChecked(saved);
    // Focus starts on the user name on every showing.
    m_editUserName->setFocus();
}

void TCheckPasswordForm::CheckPwd_OKButtonClick()
{
    // An OK outside Execute closes the dialog as OK and writes nothing.
    if (!m_profile || !m_nextDial) {
        done(kResultOk);
        return;
    }
    NetConfigRecord& profile = *m_profile;
    const std::string saveFlag = m_checkBoxSave->isChecked() ? kSaveOn : kSaveOff;
    const QString userName = m_editUserName->text();
    const QString password = m_editPassword->text();

    // When nothing differs from the stored profile, nothing is written and nextDial keeps whatever
    // values it held before.
    const bool unchanged = userName.toStdString() == profile.text(NetConfigRecord::UserName)
        && password.toStdString() == profile.text(NetConfigRecord::Password)
        && saveFlag == profile.text(NetConfigRecord::SaveCredentials);
    if (!unchanged) {
        // When Save is unchecked, the stored name and password are cleared, but the typed ones
        // still go to nextDial for this connection.
        const bool keep = saveFlag == kSaveOn;
        profile.setText(NetConfigRecord::UserName, keep ? userName.toStdString() : std::string());
        profile.setText(NetConfigRecord::Password, keep ? password.toStdString() : std::string());
        // Cut to kMaxDialCredentialBytes without splitting a character, by boundedUtf8.
        m_nextDial->userName = boundedUtf8(userName, kMaxDialCredentialBytes);
        m_nextDial->password = boundedUtf8(password, kMaxDialCredentialBytes);
        profile.setText(NetConfigRecord::SaveCredentials, saveFlag);
        // A failed save shows an error box, yet the profile keeps its changes in memory and the
        // dialog still closes with OK.
        if (!m_writer.Save(profile))
            ShowMessageBox(this, GetString(3051_msg), BoxKind::Error);
    }
    done(kResultOk);
}

void TCheckPasswordForm::CheckPwd_CancelButtonClick()
{
    done(kResultCancel);
}

void TCheckPasswordForm::ImImage_CloseClick()
{
    done(kResultCancel);
}

// Escape and closing the window reach reject through QDialog, so they end as a cancel just like
// the close image.
void TCheckPasswordForm::reject()
{
    ImImage_CloseClick();
}

void TCheckPasswordForm::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter run the OK handler directly. Every other key, Escape included, goes to
    // QDialog's own handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        CheckPwd_OKButtonClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
