/*
 * Builds a frameless, always-on-top notice window whose controls and painting depend on an integer
 * mode. Mode 1 shows the SMS button, mode 2 shows Call and Reject, and modes 10 and 11 are short
 * notices with a gauge and no buttons. The constructor builds every control, lets LayoutForMode
 * hide or move those the mode does not use, and fills the text. For modes with a delay, it also
 * starts a one-shot timer that closes the window. Every close path runs NoteClosed, which emits
 * Closed only once.
 */
#include "sms/Ui_newmsgfrm.h"

#include "controls/CaptionDrag.h"
#include "controls/Glyph.h"
#include "controls/TImButton.h"
#include "controls/TImImage.h"
#include "controls/Theme.h"
#include "ui_common/TResStringManager.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>

namespace {

constexpr int kTitleHeight = 30;
constexpr int kMargin = 14;

QPixmap LogoPixmap(int side)
{
    // Drawn at twice the size with device pixel ratio 2, so the glyph fills side logical pixels at
    // double resolution.
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    controls::DrawGlyph(p, controls::Glyph::Logo, QRectF(0, 0, side, side), controls::theme::titleText);
    return pixmap;
}

// The first line of a notice text (the sender or caller), and what follows it.
QString FirstLine(const QString& text)
{
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    // Text without a newline counts as one line. The first line is trimmed, and the rest is kept
    // as it is.
    return (end < 0 ? text : text.left(end)).trimmed();
}

QString AfterFirstLine(const QString& text)
{
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    // Empty when there is no newline, and also when the text ends right after the first newline.
    return end < 0 ? QString() : text.mid(end + 1);
}

} // namespace

TNewMsgForm::TNewMsgForm(int mode, const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("TNewMsgForm"));
    setFixedSize(kWidth, kHeight);
    BuildControls();
    // The controls must exist before LayoutForMode and UpdatePopupText touch them.
    LayoutForMode();
    UpdatePopupText(text);

    // A mode with delay 0 (any mode but 1, 2, 10 and 11) stays open until something else closes
    // it.
    if (const int delay = CloseDelay(mode)) {
        Timer_Close.setSingleShot(true);
        Timer_Close.setInterval(delay);
        connect(&Timer_Close, &QTimer::timeout, this, [this] { Timer_CloseTimer(); });
        Timer_Close.start();
    }
    // The short notices of the main window free themselves once closed.
    if (mode == 10 || mode == 11)
        setAttribute(Qt::WA_DeleteOnClose);
}

int TNewMsgForm::CloseDelay(int mode)
{
    switch (mode) {
    case 1:
        // Delays in milliseconds: 15 s for mode 1, 60 s for mode 2, and 8 s and 10 s for the short
        // notices.
        return 15000;
    case 2:
        return 60000;
    case 10:
        return 8000;
    case 11:
        return 10000;
    default:
        return 0;
    }
}

void TNewMsgForm::BuildControls()
{
    Image_Logo = new QLabel(this);
    // Centred in the title bar: (30 - 18) / 2 = 6.
    Image_Logo->setGeometry(10, (kTitleHeight - 18) / 2, 18, 18);
    Image_Logo->setPixmap(LogoPixmap(18));

    Label_Title = new QLabel(GetString(1001_msg), this);
    Label_Title->setObjectName(QStringLiteral("Label_Title"));
    // Leaves 34 pixels on each side for the logo and the close glyph.
    Label_Title->setGeometry(34, 0, kWidth - 34 - 34, kTitleHeight);
    Label_Title->setCursor(Qt::SizeAllCursor);
    new controls::CaptionDrag(Label_Title);

    ImImage_Close = new controls::TImImage(this, controls::Glyph::Close);
    ImImage_Close->setObjectName(QStringLiteral("ImImage_Close"));
    ImImage_Close->setGeometry(kWidth - 28, (kTitleHeight - 22) / 2, 22, 22);
    ImImage_Close->SetGlyphColour(controls::theme::titleText);
    ImImage_Close->SetHoverFill(controls::theme::danger);
    // Closes through QWidget::close, so closeEvent and NoteClosed run as they do for any other
    // close.
    connect(ImImage_Close, &QAbstractButton::clicked, this, &QWidget::close);

    Label_Caption = new QLabel(GetString(1064_msg), this);
    Label_Caption->setObjectName(QStringLiteral("Label_Caption"));
    Label_Caption->setGeometry(kMargin, kTitleHeight + 8, kWidth - 2 * kMargin, 16);

    Label_MsgTitle = new QLabel(GetString(m_mode == 1 ? 1012_msg : 1013_msg), this);
    Label_MsgTitle->setObjectName(QStringLiteral("Label_MsgTitle"));
    Label_MsgTitle->setGeometry(kMargin, kTitleHeight + 24, kWidth - 2 * kMargin, 20);

    Label_Number = new QLabel(this);
    Label_Number->setObjectName(QStringLiteral("Label_Number"));
    Label_Number->setGeometry(kMargin, kTitleHeight + 46, kWidth - 2 * kMargin, 18);
    Label_Number->setTextFormat(Qt::PlainText);

    Memo_Text = new QPlainTextEdit(this);
    Memo_Text->setObjectName(QStringLiteral("Memo_Text"));
    Memo_Text->setReadOnly(true);
    Memo_Text->setFrameShape(QFrame::NoFrame);
    Memo_Text->setGeometry(kMargin - 4, kTitleHeight + 64, kWidth - 2 * kMargin + 8, 38);
    Memo_Text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    const int buttonTop = kHeight - 34;
    ImButton_Sms = new controls::TImButton(this, controls::TImButton::Look::Primary);
    ImButton_Sms->setObjectName(QStringLiteral("ImButton_Sms"));
    ImButton_Sms->setText(GetString(1190_msg));
    // Sms and Call share the same spot at the right, and LayoutForMode never shows both.
    ImButton_Sms->setGeometry(kWidth - kMargin - 84, buttonTop, 84, 26);

    ImButton_Call = new controls::TImButton(this, controls::TImButton::Look::Primary);
    ImButton_Call->setObjectName(QStringLiteral("ImButton_Call"));
    ImButton_Call->setText(GetString(1191_msg));
    ImButton_Call->setGeometry(kWidth - kMargin - 84, buttonTop, 84, 26);

    ImButton_Reject = new controls::TImButton(this, controls::TImButton::Look::Secondary);
    ImButton_Reject->setObjectName(QStringLiteral("ImButton_Reject"));
    ImButton_Reject->setText(GetString(1192_msg));
    // Reject sits one button width plus 8 pixels left of Call.
    ImButton_Reject->setGeometry(kWidth - kMargin - 84 - 8 - 84, buttonTop, 84, 26);

    // Each button emits its own signal before closing, so receivers get it before Closed.
    connect(ImButton_Sms, &QAbstractButton::clicked, this, [this] {
        emit SmsClicked();
        close();
    });
    connect(ImButton_Call, &QAbstractButton::clicked, this, [this] {
        emit CallClicked();
        close();
    });
    connect(ImButton_Reject, &QAbstractButton::clicked, this, [this] {
        emit RejectClicked();
        close();
    });

    using controls::theme::accent;
    using controls::theme::text;
    using controls::theme::textMuted;
    // The style sheet applies to the children by object name. %3 appears twice, and both take
    // text.name().
    setStyleSheet(QStringLiteral("#Label_Title { color: white; font-weight: 600; font-size: 9pt; }"
                                 "#Label_Caption { color: %1; font-size: 8pt; }"
                                 "#Label_MsgTitle { color: %2; font-weight: 700; font-size: 11pt; }"
                                 "#Label_Number { color: %3; font-weight: 600; font-size: 9pt; }"
                                 "#Memo_Text { color: %3; background: transparent; font-size: 9pt; }")
                      .arg(textMuted.name(), accent.name(), text.name()));
}

void TNewMsgForm::LayoutForMode()
{
    // Set for every mode: only mode 1 shows Sms, only mode 2 shows Call and Reject, and every
    // other mode shows neither.
    ImButton_Sms->setVisible(m_mode == 1);
    ImButton_Call->setVisible(m_mode == 2);
    ImButton_Reject->setVisible(m_mode == 2);
    // Every mode but 10 and 11 keeps the layout from BuildControls.
    if (m_mode != 10 && m_mode != 11)
        return;
    Label_Title->hide();
    Label_MsgTitle->hide();
    Memo_Text->hide();
    const QRect r = Label_Number->geometry();
    // The number label becomes the notice's body. It moves 20 pixels up, grows from 18 to 58
    // pixels tall, and ends at x 170, left of the gauge at x 184.
    Label_Number->setGeometry(10, r.top() - 20, 160, r.height() + 40);
    Label_Number->setWordWrap(true);
    // The label's own style sheet wins over the form's #Label_Number rule for weight and size.
    Label_Number->setStyleSheet(QStringLiteral("font-weight: 400; font-size: 10pt;"));
    Label_Number->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label_Caption->setGeometry(10, kTitleHeight + 8, 160, 16);
}

void TNewMsgForm::UpdatePopupText(const QString& text)
{
    m_text = text;
    if (m_mode == 10 || m_mode == 11) {
        // Short notices show the whole text in the label. The memo gets it too, though it is
        // hidden.
        Label_Number->setText(text);
        Memo_Text->setPlainText(text);
    } else {
        // The label carries the sender or caller, the memo what was said.
        Label_Number->setText(FirstLine(text));
        // The tooltip carries the first line in full for when the label is too narrow to show it.
        Label_Number->setToolTip(FirstLine(text));
        Memo_Text->setPlainText(AfterFirstLine(text));
    }
    update();
}

void TNewMsgForm::Timer_CloseTimer()
{
    Timer_Close.stop();
    close();
}

void TNewMsgForm::NoteClosed()
{
    Timer_Close.stop();
    // One close can reach here from both closeEvent and done, so m_closed lets Closed fire only
    // once for the form's life.
    if (!m_closed) {
        m_closed = true;
        emit Closed();
    }
}

void TNewMsgForm::closeEvent(QCloseEvent* event)
{
    NoteClosed();
    QDialog::closeEvent(event);
}

void TNewMsgForm::done(int result)
{
    // done is overridden alongside closeEvent, so accept, reject and done also stop the timer and
    // report Closed.
    NoteClosed();
    QDialog::done(result);
}

void TNewMsgForm::paintEvent(QPaintEvent*)
{
    using namespace controls::theme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), surface);
    p.fillRect(QRect(0, 0, width(), kTitleHeight), titleBar);
    p.setPen(border);
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the one-pixel border inside the widget and on whole pixels.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    if (m_mode == 10 || m_mode == 11) {
        // A supply gauge beside the short notice's text.
        const QRectF box(184, kTitleHeight + 30, 60, 60);
        // Mode 11 takes the danger colour and mode 10 a fixed colour. The circle is filled with a
        // lighter tint of the same tone.
        const QColor tone = m_mode == 11 ? danger : QColor(0xf0, 0x9a, 0x1a);
        p.setPen(Qt::NoPen);
        p.setBrush(tone.lighter(185));
        p.drawEllipse(box);
        controls::DrawGlyph(p, controls::Glyph::Battery, box.adjusted(14, 14, -14, -14), tone,
                            m_mode == 11 ? 0 : 1);
    }
}
