/*
 * Builds and runs the common message box. The constructor lays out the caption bar, the close
 * image, a label and a hidden memo for the text, and OK and Cancel, then applies the skin. It then
 * lets the mode hide or centre buttons, hides the icon images and takes the button captions from
 * the kind. SetMessageText swaps the label for the memo and sizes its font to the text, and the
 * Show and Ask helpers build a box on the stack and run it through the dialog service. The mode
 * string, fixed at construction, decides how OK, the close image, Escape and Enter end the box.
 */
#include "ui_common/Ui_messagebox.h"

#include "controls/TImButton.h"
#include "controls/TImImage.h"
#include "controls/TImMemo.h"
#include "controls/TImPanel.h"
#include "controls/Theme.h"
#include "ui_common/DialogService.h"
#include "ui_common/EntryBoxParts.h"
#include "ui_common/FormSkin.h"
#include "ui_common/MsgId.h"
#include "ui_common/TResStringManager.h"

#include <QKeyEvent>
#include <QLabel>

using controls::TImButton;
using controls::TImImage;
using controls::TImMemo;
using controls::TImPanel;

namespace {

struct ButtonCaptions {
    MsgId ok;
    MsgId cancel;
};

// Maps a kind to the message ids of its two captions; every kind not listed gets the pair of the
// default branch.
ButtonCaptions CaptionsOfKind(BoxKind kind)
{
    switch (kind) {
    case BoxKind::YesNo: return {13_msg, 14_msg};
    case BoxKind::OkBack: return {6_msg, 16_msg};
    case BoxKind::ActivateCancel: return {9027_msg, 7_msg};
    case BoxKind::RetryCancel: return {23_msg, 7_msg};
    default: return {6_msg, 7_msg};
    }
}

constexpr int kCaptionHeight = 28;
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 26;
constexpr int kButtonTop = 111;
constexpr int kLabelTopWithoutButtons = 73;
constexpr int kLongTextChars = 28;

// Left edge that centres a control; a 72-wide button in the 237-wide box gets (237 - 72) / 2 = 82,
// the integer division dropping the half.
int CentredLeft(int boxWidth, int controlWidth)
{
    return (boxWidth - controlWidth) / 2;
}

} // namespace

TMessageBoxForm::TMessageBoxForm(QWidget* owner, BoxKind kind, const QString& mode)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
    , m_kind(kind)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("MessageBoxForm"));
    setFixedSize(kWidth, kHeight);
    setWindowTitle(GetString(1185_msg));
    CreateControls();
    ApplySkin();
    ApplyMode();
    // All three icon images start hidden, whatever the kind.
    for (TImImage* icon : m_iconImages)
        icon->hide();
    SetButtonCaptions();
    // Qt deletes a MSG_NONE_MODAL box when it closes, so the close() in Finish frees it; such a
    // box has to be created with new, not on the stack.
    if (m_mode == QLatin1String(MSG_NONE_MODAL))
        setAttribute(Qt::WA_DeleteOnClose);
}

void TMessageBoxForm::CreateControls()
{
    m_bgImage = entry_box::MakeBackground(this, "BgImage", kWidth, kHeight);
    m_captionImage = entry_box::MakeTitleBar(this, "CaptionImage", kWidth, kCaptionHeight);
    m_captionImage->SetCaption(windowTitle());
    m_closeImage = entry_box::MakeCloseImage(this, kWidth, kCaptionHeight);
    connect(m_closeImage, &TImImage::clicked, this, &TMessageBoxForm::ImImage_CloseClick);

    for (int i = 0; i < 3; ++i) {
        m_iconImages[i] = new TImImage(this);
        m_iconImages[i]->setObjectName(QStringLiteral("ImImage_Icon%1").arg(i + 1));
        m_iconImages[i]->setGeometry(14, 44, 32, 32);
    }

    m_messageStrLabel = new QLabel(this);
    m_messageStrLabel->setObjectName(QStringLiteral("MessageStrLabel"));
    m_messageStrLabel->setGeometry(14, 44, kWidth - 28, 40);
    m_messageStrLabel->setAlignment(Qt::AlignCenter);
    m_messageStrLabel->setWordWrap(true);
    m_messageStrLabel->setFont(controls::theme::font(10));

    m_messageMemo = new TImMemo(this);
    m_messageMemo->setObjectName(QStringLiteral("MessageMemo"));
    // The memo runs from 8 below the caption bar to 4 above the buttons: top 36, height 111 - 28 -
    // 12 = 71.
    m_messageMemo->setGeometry(12, kCaptionHeight + 8, kWidth - 24, kButtonTop - kCaptionHeight - 12);
    m_messageMemo->setFont(controls::theme::font(10));
    m_messageMemo->hide();

    m_btOK = new TImButton(this, TImButton::Look::Primary);
    m_btOK->setObjectName(QStringLiteral("BtOK"));
    // OK and Cancel sit 6 either side of 237 / 2 = 118, at 40 and 124; the single-button modes
    // re-centre OK in ApplyMode.
    m_btOK->setGeometry(kWidth / 2 - kButtonWidth - 6, kButtonTop, kButtonWidth, kButtonHeight);
    connect(m_btOK, &TImButton::clicked, this, &TMessageBoxForm::BtOKClick);

    m_btCancel = new TImButton(this, TImButton::Look::Secondary);
    m_btCancel->setObjectName(QStringLiteral("BtCancel"));
    m_btCancel->setGeometry(kWidth / 2 + 6, kButtonTop, kButtonWidth, kButtonHeight);
    connect(m_btCancel, &TImButton::clicked, this, &TMessageBoxForm::BtCancelClick);
}

void TMessageBoxForm::ApplySkin()
{
    ApplyFormSkin({{QStringLiteral("MESSAGEBOX.BTCANCEL"), m_btCancel},
                   {QStringLiteral("MESSAGEBOX.BTOK"), m_btOK},
                   {QStringLiteral("MESSAGEBOX.CAPTIONIMAGE"), m_captionImage},
                   {QStringLiteral("MESSAGEBOX,IMIMAGE_CLOSE"), m_closeImage},
                   {QStringLiteral("MESSAGEBOX.MESSAGESTRLABEL"), m_messageStrLabel},
                   {QStringLiteral("MESSAGEBOX.MESSAGEMEMO"), m_messageMemo}},
                  {{QStringLiteral("MESSAGEBOX.BGIMAGE"), m_bgImage}});
}

void TMessageBoxForm::ApplyMode()
{
    // MSG_BUTTON_NO hides both buttons and the close image and moves the label down to 73.
    // MSG_BUTTON_DOUBLE matches neither branch and keeps the layout from CreateControls.
    if (m_mode == QLatin1String(MSG_BUTTON_NO)) {
        m_btOK->hide();
        m_btCancel->hide();
        m_messageStrLabel->move(m_messageStrLabel->x(), kLabelTopWithoutButtons);
        m_closeImage->hide();
    } else if (m_mode == QLatin1String(MSG_BUTTON_SINGLE) || m_mode == QLatin1String(MSG_BUTTON_NOMODAL)
               || m_mode == QLatin1String(MSG_NONE_MODAL)) {
        m_btOK->show();
        m_btCancel->hide();
        m_btOK->move(CentredLeft(width(), m_btOK->width()), m_btOK->y());
    }
}

void TMessageBoxForm::SetButtonCaptions()
{
    const ButtonCaptions captions = CaptionsOfKind(m_kind);
    m_btOK->setText(GetString(captions.ok));
    m_btCancel->setText(GetString(captions.cancel));
}

QString TMessageBoxForm::MessageText() const
{
    // After SetMessageText the memo is the shown control, so its text is returned.
    return m_messageMemo->isHidden() ? m_messageStrLabel->text() : m_messageMemo->Text();
}

void TMessageBoxForm::Finish(int modalResult)
{
    // A MSG_BUTTON_NOMODAL box only emits the signal and stays open until the receiver releases
    // it.
    if (m_mode == QLatin1String(MSG_BUTTON_NOMODAL))
        emit ReleaseRequested();
    else if (m_mode == QLatin1String(MSG_NONE_MODAL))
        close();
    else
        done(modalResult);
}

void TMessageBoxForm::BtOKClick()
{
    Finish(kResultOk);
}

void TMessageBoxForm::BtCancelClick()
{
    // Cancel ends with result 2 at once, without Finish. The button stays visible only in modes
    // ApplyMode leaves alone, such as MSG_BUTTON_DOUBLE, and those end through done.
    done(kResultCancel);
}

void TMessageBoxForm::ImImage_CloseClick()
{
    Finish(kResultCancel);
}

void TMessageBoxForm::reject()
{
    // Escape and the window manager's close act as the close image; a box without it stays.
    if (m_mode == QLatin1String(MSG_BUTTON_NO))
        return;
    // Every mode other than MSG_NONE_MODAL ends as the close image does, through Finish with
    // result 2.
    if (m_mode == QLatin1String(MSG_NONE_MODAL))
        QDialog::reject();
    else
        ImImage_CloseClick();
}

void TMessageBoxForm::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter presses OK only while OK is shown; in MSG_BUTTON_NO it goes on to QDialog's own key
    // handling.
    if (enter && !m_btOK->isHidden()) {
        m_btOK->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SetMessageText(TMessageBoxForm* box, const QString& text)
{
    if (!box)
        return;
    box->MessageStrLabel()->hide();
    box->MessageMemo()->show();
    // Counts code points: 29 characters get 8 points and 28 get 10.
    const qsizetype characters = text.toUcs4().size();
    box->MessageMemo()->setFont(controls::theme::font(characters > kLongTextChars ? 8 : 10));
    box->MessageMemo()->SetText(text);
}

namespace {

// The box lives on this stack frame, so the helpers pass only modal modes. onTop sets the
// stay-on-top flag before the box is shown.
int ShowModalBox(QWidget* owner, const QString& text, BoxKind kind, const char* mode, bool onTop)
{
    TMessageBoxForm box(owner, kind, QString::fromLatin1(mode));
    if (onTop)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    SetMessageText(&box, text);
    return GetDialogService().ExecModal(box);
}

} // namespace

void ShowMessageBox(QWidget* owner, const QString& text, BoxKind kind)
{
    ShowModalBox(owner, text, kind, MSG_BUTTON_SINGLE, false);
}

void ShowMessageBoxOnTop(QWidget* mainWindow, const QString& text, BoxKind kind)
{
    ShowModalBox(mainWindow, text, kind, MSG_BUTTON_SINGLE, true);
}

int AskMessageBox(QWidget* owner, const QString& text, BoxKind kind)
{
    const int result = ShowModalBox(owner, text, kind, MSG_BUTTON_DOUBLE, false);
    // Any result other than 1 is reported as 2, so callers see only these two values.
    return result == TMessageBoxForm::kResultOk ? TMessageBoxForm::kResultOk : TMessageBoxForm::kResultCancel;
}
