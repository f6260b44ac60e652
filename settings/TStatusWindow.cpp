/*
 * Implements a small frameless tool window that shows a wait message and a running bar over its
 * owner. ShowStatusWindow records the wait kind and the text, shows Cancel only for a search,
 * centres the window on its owner and shows it modeless. CloseStatusWindow resets the kind to None
 * and hides the window. Cancel closes the window before it emits Cancelled, so receivers already
 * see Kind() as None.
 */
#include "settings/TStatusWindow.h"

#include "controls/TImButton.h"
#include "controls/TImPanel.h"
#include "controls/Theme.h"
#include "ui_common/DialogService.h"
#include "ui_common/TResStringManager.h"

#include <QLabel>
#include <QProgressBar>

namespace theme = controls::theme;

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 118;

} // namespace

TStatusWindow::TStatusWindow(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TStatusWindow"));
    setFixedSize(kWidth, kHeight);
    auto* background = new controls::TImPanel(this);
    background->setGeometry(0, 0, kWidth, kHeight);
    background->SetFill(theme::surface);
    background->SetOutline(theme::border);
    background->SetCornerRadius(theme::cornerRadius);

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("Label_Status"));
    m_text->setGeometry(18, 14, kWidth - 36, 36);
    m_text->setWordWrap(true);
    m_text->setFont(theme::font(9));

    m_bar = new QProgressBar(this);
    m_bar->setGeometry(18, 54, kWidth - 36, 8);
    // A range of 0..0 makes QProgressBar show a busy indicator instead of a percentage.
    m_bar->setRange(0, 0);
    m_bar->setTextVisible(false);

    m_cancel = new controls::TImButton(this, controls::TImButton::Look::Secondary);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_cancel->setText(GetString(7_msg));
    m_cancel->setGeometry(kWidth - 18 - 88, kHeight - 14 - 28, 88, 28);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        // The window closes first, so a handler of Cancelled that shows the window again is not
        // undone by this lambda.
        CloseStatusWindow();
        emit Cancelled();
    });
}

QString TStatusWindow::Text() const
{
    return m_text->text();
}

void TStatusWindow::ShowStatusWindow(WaitKind kind, const QString& text)
{
    m_kind = kind;
    m_text->setText(text);
    m_cancel->setVisible(kind == Search);
    // The window is centred on its owner's centre in screen coordinates. Example: owner centre
    // (500,400) and this 300x118 window, whose rect centre is (149,58), gives a position of
    // (351,342). Without a parent the window stays where it was.
    if (QWidget* owner = parentWidget()) {
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre - rect().center());
    }
    GetDialogService().ShowModeless(*this);
}

void TStatusWindow::CloseStatusWindow()
{
    m_kind = None;
    hide();
}
