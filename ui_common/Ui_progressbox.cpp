/*
 * Builds a progress box that stays on screen while the caller works. It holds a caption bar, a
 * framed text area with a label for short text and a memo for long text, a close image and a
 * single Cancel button. Cancel, the close image and Escape never end the dialog; they only set the
 * cancelled flag, which the caller reads through IsCancelled. SetProgressText picks the label or
 * the memo again for each new text, by its length.
 */
#include "ui_common/Ui_progressbox.h"

#include "controls/TImButton.h"
#include "controls/TImImage.h"
#include "controls/TImMemo.h"
#include "controls/TImPanel.h"
#include "controls/Theme.h"
#include "ui_common/EntryBoxParts.h"
#include "ui_common/FormSkin.h"
#include "ui_common/MsgId.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QLabel>

using controls::TImButton;
using controls::TImImage;
using controls::TImMemo;
using controls::TImPanel;

namespace {

constexpr int kCaptionHeight = 28;
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 26;
constexpr int kButtonTop = 112;
constexpr int kLabelTopWithoutButtons = 73;
constexpr int kLongTextChars = 30;

} // namespace

TProgressBoxForm::TProgressBoxForm(QWidget* owner, const QString& mode)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("ProgressBoxForm"));
    setFixedSize(kWidth, kHeight);
    setWindowTitle(GetString(1185_msg));
    CreateControls();
    ApplySkin();
    ApplyMode();
    m_btCancel->setText(GetString(7_msg));
}

void TProgressBoxForm::CreateControls()
{
    m_bgImage = entry_box::MakeBackground(this, "BgImage", kWidth, kHeight);
    m_captionImage = entry_box::MakeTitleBar(this, "CaptionImage", kWidth, kCaptionHeight);
    m_captionImage->SetCaption(windowTitle());

    m_bkImage = new TImPanel(this);
    m_bkImage->setObjectName(QStringLiteral("BkImage"));
    // The framed panel starts 10 below the caption bar and ends 10 above the buttons, at top 38
    // and height 112 - 28 - 20 = 64.
    m_bkImage->setGeometry(12, kCaptionHeight + 10, kWidth - 24, kButtonTop - kCaptionHeight - 20);
    m_bkImage->SetFill(controls::theme::surface);
    m_bkImage->SetOutline(controls::theme::divider);
    m_bkImage->SetCornerRadius(controls::theme::cornerRadius);

    m_closeImage = entry_box::MakeCloseImage(this, kWidth, kCaptionHeight);
    connect(m_closeImage, &TImImage::clicked, this, &TProgressBoxForm::BtCancelClick);

    m_messageStrLabel = new QLabel(this);
    m_messageStrLabel->setObjectName(QStringLiteral("MessageStrLabel"));
    m_messageStrLabel->setGeometry(18, 55, kWidth - 36, 34);
    m_messageStrLabel->setAlignment(Qt::AlignCenter);
    m_messageStrLabel->setFont(controls::theme::font(10));

    m_messageMemo = new TImMemo(this);
    m_messageMemo->setObjectName(QStringLiteral("MessageMemo"));
    // The memo is inset in the panel: 6 from its left, 4 below its top and 4 above its bottom, at
    // top 42 and height 56.
    m_messageMemo->setGeometry(18, kCaptionHeight + 14, kWidth - 36, kButtonTop - kCaptionHeight - 28);
    m_messageMemo->setFont(controls::theme::font(9));
    m_messageMemo->hide();

    m_btCancel = new TImButton(this, TImButton::Look::Secondary);
    m_btCancel->setObjectName(QStringLiteral("BtCancel"));
    m_btCancel->setGeometry(kWidth - 12 - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight);
    connect(m_btCancel, &TImButton::clicked, this, &TProgressBoxForm::BtCancelClick);
}

void TProgressBoxForm::ApplySkin()
{
    const std::vector<SkinBinding> bindings = {
        {QStringLiteral("PROGRESSBOX.BGIMAGE"), m_bgImage},
        {QStringLiteral("PROGRESSBOX.BTCANCEL"), m_btCancel},
        {QStringLiteral("PROGRESSBOX.CAPTIONIMAGE"), m_captionImage},
        {QStringLiteral("PROGRESSBOX.BKIMAGE"), m_bkImage},
        {QStringLiteral("PROGRESSBOX.IMIMAGE_CLOSE"), m_closeImage},
        {QStringLiteral("PROGRESSBOX.MESSAGESTRLABEL"), m_messageStrLabel},
    };
    ApplyFormSkin(bindings);
}

void TProgressBoxForm::ApplyMode()
{
    // With no buttons, the close image goes too, and reject then does nothing, so the flag can't
    // be set from the box. The panel grows down to kHeight - 12, and the memo ends 6 above that.
    if (m_mode == QLatin1String(MSG_BUTTON_NO)) {
        m_btCancel->hide();
        m_closeImage->hide();
        m_messageStrLabel->move(m_messageStrLabel->x(), kLabelTopWithoutButtons);
        // Without buttons the text area reaches down to the bottom margin.
        const int bottom = kHeight - 12;
        m_bkImage->resize(m_bkImage->width(), bottom - m_bkImage->y());
        m_messageMemo->resize(m_messageMemo->width(), bottom - 6 - m_messageMemo->y());
    } else if (m_mode == QLatin1String(MSG_BUTTON_SINGLE)) {
        m_btCancel->move((width() - m_btCancel->width()) / 2, m_btCancel->y());
    } else {
        // Any other mode string is stored as MSG_BUTTON_NO for later reads of the mode; this
        // branch moves and hides nothing.
        m_mode = QString::fromLatin1(MSG_BUTTON_NO);
    }
}

QString TProgressBoxForm::MessageText() const
{
    return m_messageMemo->isHidden() ? m_messageStrLabel->text() : m_messageMemo->Text();
}

void TProgressBoxForm::BtCancelClick()
{
    // Only the flag changes; the box stays open until the caller closes it.
    m_cancelled = true;
}

void TProgressBoxForm::reject()
{
    // Escape and the window manager's close ask to stop where the user may stop; the box stays.
    if (!m_btCancel->isHidden())
        BtCancelClick();
}

void SetProgressText(TProgressBoxForm* box, const QString& text)
{
    if (!box)
        return;
    // Length is counted in code points: 31 characters go to the memo and 30 to the label. The
    // hidden control keeps its old text, and MessageText reads whichever control is shown.
    const bool longText = text.toUcs4().size() > kLongTextChars;
    box->MessageStrLabel()->setVisible(!longText);
    box->MessageMemo()->setVisible(longText);
    if (longText)
        box->MessageMemo()->SetText(text);
    else
        box->MessageStrLabel()->setText(text);
}

bool IsCancelled(const TProgressBoxForm* box)
{
    // A null box counts as not cancelled.
    return box && box->Cancelled();
}
