/*
 * Runs the PIN and PUK entry box. The constructor builds the controls, applies the skin and lays
 * them out for the mode, and showEvent lays them out again before each show. Each entry's
 * textChanged runs FilterEntry, which rolls back a change that IsInt32Text rejects. OK checks the
 * entries and then either refuses with a message box, leaving the dialog open, or ends with result
 * 1. Cancel, the close image and Escape all run BtCancelClick. The start-up modes also post their
 * answer to the main window handle given at construction.
 */
#include "ui_common/Ui_passwd.h"

#include "controls/CaptionDrag.h"
#include "controls/TImButton.h"
#include "controls/TImImage.h"
#include "controls/TImPanel.h"
#include "controls/Theme.h"
#include "platform/MessageIds.h"
#include "ui_common/EmergencyNumbers.h"
#include "ui_common/EntryBoxParts.h"
#include "ui_common/FormSkin.h"
#include "ui_common/Int32Text.h"
#include "ui_common/PinResultHandler.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kTitleHeight = 22;
constexpr int kMargin = 16;
constexpr int kEntryHeight = 22;
constexpr int kButtonTop = 114;
constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 10;


QLineEdit* makeCodeEntry(QWidget* parent, const char* name)
{
    // kMaxCodeLength, 8, is passed to MakeEntry with the entry's name.
    QLineEdit* edit = entry_box::MakeEntry(parent, name, TPasswordDlg::kMaxCodeLength);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QLabel* makePrompt(QWidget* parent, const char* name)
{
    QLabel* label = entry_box::MakeLabel(parent, name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return label;
}

} // namespace

TPasswordDlg::TPasswordDlg(QWidget* owner, int mode, HWND mainWindow, const EmergencyNumbers* emergency)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
    , m_mode(mode)
    , m_mainWindow(mainWindow)
    , m_emergency(emergency)
{
    setObjectName(QStringLiteral("PasswordDlg"));
    setFixedSize(kWidth, kHeight);
    CreateControls();
    ApplySkin();
    ApplyMode();
}

void TPasswordDlg::ApplySkin()
{
    ApplyFormSkin({{QStringLiteral("PASSWD.BTCANCEL"), m_btCancel},
                   {QStringLiteral("PASSWD.BTOK"), m_btOK},
                   {QStringLiteral("PASSWD.PWDFRMBACK"), m_pwdFrmBack},
                   {QStringLiteral("PASSWD.TITLEIMAGE"), m_titleImage},
                   {QStringLiteral("PASSWD.BKIMAGE"), m_bkImage},
                   {QStringLiteral("PASSWD.IMIMAGE_CLOSE"), m_imImageClose},
                   {QStringLiteral("PASSWD.LBLPASSWORD1CAPTION"), m_lblPassword1Caption},
                   {QStringLiteral("PASSWD.LBLPASSWORD2CAPTION"), m_lblPassword2Caption},
                   {QStringLiteral("PASSWD.LBLTITLE"), m_lblTitle}});
}

void TPasswordDlg::CreateControls()
{
    using controls::TImButton;
    using controls::TImImage;
    using controls::TImPanel;
    namespace theme = controls::theme;

    m_pwdFrmBack = entry_box::MakeBackground(this, "PwdFrmBack", kWidth, kHeight);

    m_bkImage = new TImPanel(this);
    m_bkImage->setObjectName(QStringLiteral("BkImage"));
    m_bkImage->SetFill(theme::window);
    m_bkImage->setGeometry(1, kTitleHeight, kWidth - 2, kHeight - kTitleHeight - 1);

    m_titleImage = entry_box::MakeTitleBar(this, "TitleImage", kWidth, kTitleHeight);
    m_lblTitle = new QLabel(m_titleImage);
    m_lblTitle->setObjectName(QStringLiteral("LblTitle"));
    m_lblTitle->setFont(theme::font(9, true));
    m_lblTitle->setGeometry(12, 0, kWidth - 12 - 30, kTitleHeight);
    m_lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The title label gets a CaptionDrag. It spans x 12 to 208 (238 - 12 - 30), leaving the
    // rightmost 30 pixels of the title bar free.
    new controls::CaptionDrag(m_lblTitle);

    m_imImageClose = entry_box::MakeCloseImage(this, kWidth, kTitleHeight);
    connect(m_imImageClose, &TImImage::clicked, this, &TPasswordDlg::ImImage_CloseClick);

    m_lblPassword1Caption = makePrompt(this, "LblPassword1Caption");
    m_editPassword1 = makeCodeEntry(this, "Edit_Password1");
    m_lblPassword2Caption = makePrompt(this, "LblPassword2Caption");
    m_editPassword2 = makeCodeEntry(this, "Edit_Password2");
    // Each entry has its own last accepted text, so rolling back one entry never touches the
    // other.
    connect(m_editPassword1, &QLineEdit::textChanged, this,
            [this] { FilterEntry(m_editPassword1, m_lastAccepted1); });
    connect(m_editPassword2, &QLineEdit::textChanged, this,
            [this] { FilterEntry(m_editPassword2, m_lastAccepted2); });

    // Shown only when the card says how many attempts are left.
    m_lblRetries = makePrompt(this, "LblRetries");
    m_lblRetries->hide();

    m_btOK = new TImButton(this, TImButton::Look::Primary);
    m_btOK->setObjectName(QStringLiteral("BtOK"));
    m_btOK->setText(GetString(6_msg));
    m_btCancel = new TImButton(this, TImButton::Look::Secondary);
    m_btCancel->setObjectName(QStringLiteral("BtCancel"));
    m_btCancel->setText(GetString(1183_msg));
    // The buttons hang from the right margin: Cancel at 238 - 16 - 76 = 146, and OK 10 to its left
    // at 60.
    const int cancelLeft = kWidth - kMargin - kButtonWidth;
    m_btCancel->setGeometry(cancelLeft, kButtonTop, kButtonWidth, kButtonHeight);
    m_btOK->setGeometry(cancelLeft - kButtonGap - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight);
    connect(m_btOK, &TImButton::clicked, this, &TPasswordDlg::BtOKClick);
    connect(m_btCancel, &TImButton::clicked, this, &TPasswordDlg::BtCancelClick);

    setTabOrder(m_editPassword1, m_editPassword2);
    setTabOrder(m_editPassword2, m_btOK);
    setTabOrder(m_btOK, m_btCancel);
}

void TPasswordDlg::SetAttemptsLeft(std::optional<int> attempts)
{
    // With a count, message 3196 is filled with it through arg; with none, the label is cleared
    // and hidden.
    m_lblRetries->setText(attempts ? GetString(3196_msg).arg(*attempts) : QString());
    m_lblRetries->setVisible(attempts.has_value());
}

void TPasswordDlg::SetPrompt(const QString& text)
{
    m_lblPassword1Caption->setText(text);
}

QString TPasswordDlg::Password1() const
{
    return m_editPassword1->text();
}

QString TPasswordDlg::Password2() const
{
    return m_editPassword2->text();
}

void TPasswordDlg::showEvent(QShowEvent* event)
{
    // The layout is redone before every show. A prompt the caller set with SetPrompt is
    // overwritten here in modes 2 to 5 and kept in modes 1 and 8. Focus is set after the base
    // class has shown the dialog.
    ApplyMode();
    QDialog::showEvent(event);
    m_editPassword1->setFocus();
}

void TPasswordDlg::SetTitle(const QString& text)
{
    m_lblTitle->setText(text);
    setWindowTitle(text);
}

void TPasswordDlg::ApplyMode()
{
    // Mode 4 takes message 1184 for the title, and every other mode takes 1185.
    SetTitle(GetString(m_mode == kModeStartupPin ? 1184_msg : 1185_msg));
    switch (m_mode) {
    case kModePuk:
        SetPrompt(GetString(1040_msg));
        PlaceSingleEntry(30, 45);
        break;
    case kModeNewPin:
        SetPrompt(GetString(1035_msg));
        m_lblPassword2Caption->setText(GetString(1036_msg));
        PlaceTwoEntries();
        break;
    case kModeStartupPin:
        SetPrompt(GetString(1038_msg));
        PlaceSingleEntry(20, 44);
        break;
    case kModeStartupPuk:
        SetPrompt(GetString(1040_msg));
        PlaceSingleEntry(20, 44);
        break;
    case kModeConfirmPin:
        m_btOK->setText(GetString(22_msg));
        PlaceSingleEntry(30, 45);
        break;
    default:
        PlaceSingleEntry(30, 45);
        break;
    }
}

void TPasswordDlg::PlaceSingleEntry(int promptTop, int entryTop)
{
    // The first prompt fills the band from promptTop to entryTop and the entry sits below it, both
    // 238 - 2 * 16 = 206 wide. The attempts label goes 30 under the entry top, e.g. at 75 for
    // entryTop 45. The second pair is hidden, so leaving the two-entry layout needs no extra step.
    const int width = kWidth - 2 * kMargin;
    m_lblPassword1Caption->setGeometry(kMargin, promptTop, width, entryTop - promptTop);
    m_editPassword1->setGeometry(kMargin, entryTop, width, kEntryHeight);
    m_lblRetries->setGeometry(kMargin, entryTop + 30, width, 16);
    m_lblPassword2Caption->hide();
    m_editPassword2->hide();
}

void TPasswordDlg::PlaceTwoEntries()
{
    // The first pair moves up to 26 and 42. The second prompt (68 to 84) and entry (84 to 106) end
    // 8 above the buttons at 114.
    PlaceSingleEntry(26, 42);
    const int width = kWidth - 2 * kMargin;
    m_lblPassword2Caption->setGeometry(kMargin, 68, width, 16);
    m_editPassword2->setGeometry(kMargin, 84, width, kEntryHeight);
    m_lblPassword2Caption->show();
    m_editPassword2->show();
}

void TPasswordDlg::FilterEntry(QLineEdit* edit, QString& lastAccepted)
{
    const QString text = edit->text();
    // An empty text is accepted, so an entry can be cleared. Restoring lastAccepted fires
    // textChanged again, and that pass accepts the restored text, so the rollback stops after one
    // round. For example, with 12 accepted, typing 12a shows 12 again with the cursor at 2.
    if (text.isEmpty() || IsInt32Text(text)) {
        lastAccepted = text;
        return;
    }
    edit->setText(lastAccepted);
    edit->setCursorPosition(lastAccepted.size());
}

std::optional<MsgId> TPasswordDlg::CheckSingleEntry() const
{
    // Modes 2 and 5 ask for a PUK and get the PUK messages. A 3-character PIN passes the empty
    // check but fails the minimum of 4, which gives 1100.
    const bool puk = m_mode == kModePuk || m_mode == kModeStartupPuk;
    const qsizetype length = Password1().size();
    if (length == 0)
        return puk ? 1028_msg : 1027_msg;
    if (length < kMinCodeLength)
        return puk ? 1101_msg : 1100_msg;
    return std::nullopt;
}

bool TPasswordDlg::CheckTwoEntries()
{
    // Every check runs, so the user learns of each fault at once.
    bool passed = true;
    const QString first = Password1();
    const QString second = Password2();
    // Emptiness is checked before length, so at most one of those two messages appears. The match
    // check runs apart from both, so an entry that is short and also differs shows two boxes in
    // turn.
    if (first.isEmpty() || second.isEmpty()) {
        Refuse(1027_msg);
        passed = false;
    } else if (first.size() < kMinCodeLength || second.size() < kMinCodeLength) {
        Refuse(1100_msg);
        passed = false;
    }
    if (first != second) {
        Refuse(1029_msg);
        passed = false;
    }
    return passed;
}

void TPasswordDlg::Refuse(MsgId message)
{
    ShowMessageBox(this, GetString(message), BoxKind::Error);
    // The result stays 0 and nothing calls done, so the dialog stays open for another try.
    setResult(0);
}

void TPasswordDlg::BtOKClick()
{
    if (m_mode == kModeNewPin) {
        if (CheckTwoEntries())
            done(kResultOk);
        return;
    }
    if (const auto refusal = CheckSingleEntry()) {
        Refuse(*refusal);
        return;
    }
    // Modes 1, 2, 3 and 8 post nothing and only end with result 1; the caller reads the entries
    // afterwards.
    if (m_mode == kModeStartupPin)
        PostMessage(m_mainWindow, WM_PIN_RESULT, PinResultHandler::kPinEntered, 0);
    else if (m_mode == kModeStartupPuk)
        PostMessage(m_mainWindow, WM_PUK_RESULT, PinResultHandler::kPukEntered, 0);
    done(kResultOk);
}

bool TPasswordDlg::IsEmergencyEntry() const
{
    if (!m_emergency)
        return false;
    // An empty text would match the unused slots of the card's list.
    const auto isEmergency = [this](const QString& number) {
        return !number.isEmpty() && m_emergency->IsEmergencyNumber(number);
    };
    // Both the first entry and the number EmergencyNumbers reports as typed are checked, so either
    // one can make Cancel skip the start-up answer.
    return isEmergency(Password1()) || isEmergency(m_emergency->TypedNumber());
}

void TPasswordDlg::BtCancelClick()
{
    // An emergency number ends with result 2 in every mode, the start-up modes included, and posts
    // nothing.
    if (IsEmergencyEntry()) {
        // No answer: the SIM is not taken for blocked, and the main window stays usable for the call.
        done(kResultCancel);
        EnableMainWindow();
        return;
    }
    // The start-up modes end with 0, not 2, after posting their cancel answer.
    if (m_mode == kModeStartupPin) {
        PostMessage(m_mainWindow, WM_PIN_RESULT, PinResultHandler::kPinCancelled, 0);
        done(0);
    } else if (m_mode == kModeStartupPuk) {
        PostMessage(m_mainWindow, WM_PUK_RESULT, PinResultHandler::kPukCancelled, 0);
        done(0);
    } else {
        done(kResultCancel);
    }
    // Both paths re-enable the owner's top-level window.
    EnableMainWindow();
}

void TPasswordDlg::ImImage_CloseClick()
{
    // Result 2 is set first, but the done in BtCancelClick sets the final result: 0 in the
    // start-up modes, else 2.
    setResult(kResultCancel);
    BtCancelClick();
}

void TPasswordDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter reaches here only when the focused child passes it on; it runs the OK checks without
    // going through the button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        BtOKClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPasswordDlg::reject()
{
    // Escape and a window close request are answered as Cancel, which posts the cancel answer in
    // the start-up modes.
    BtCancelClick();
}

void TPasswordDlg::EnableMainWindow()
{
    // With no parent nothing is enabled; otherwise the parent's top-level window is enabled, not
    // the parent itself.
    if (QWidget* owner = parentWidget())
        owner->window()->setEnabled(true);
}
