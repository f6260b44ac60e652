/*
 * Builds the frame shared by the settings pages as a child of the content panel: a rounded
 * background, a tinted title strip that holds the caption and, if requested, Cancel and Apply
 * buttons in the bottom-right corner. Pages place their own controls inside Body() and add
 * headings with AddHeading. Only Cancel is connected here, to the return-to-profiles callback; a
 * page such as the network page connects ApplyButton() itself.
 */
#include "settings/TSettingsPage.h"

#include "controls/TImButton.h"
#include "controls/TImPanel.h"
#include "controls/Theme.h"
#include "ui_common/TResStringManager.h"

#include <QLabel>

namespace theme = controls::theme;

TSettingsPage::TSettingsPage(QWidget* contentPanel, const char* objectName, MsgId caption, bool withButtons)
    : QWidget(contentPanel)
{
    setObjectName(QString::fromLatin1(objectName));
    // Every page gets the same fixed rectangle, so the settings menu can stack all pages in one
    // spot and raise the one it wants.
    setGeometry(kLeft, kTop, kWidth, kHeight);
    setFont(theme::font(9));

    // The background is created first so the title and the buttons, created later as siblings,
    // stack above it.
    auto* background = new controls::TImPanel(this);
    background->setObjectName(QStringLiteral("ImageForm"));
    background->setGeometry(0, 0, kWidth, kHeight);
    background->SetFill(theme::surface);
    background->SetOutline(theme::border);
    background->SetCornerRadius(theme::cornerRadius);

    m_title = new controls::TImPanel(this);
    m_title->setObjectName(QStringLiteral("ImageTitle"));
    m_title->setGeometry(0, 0, kWidth, kTitleHeight);
    m_title->SetFill(theme::accentSoft);
    m_caption = new QLabel(GetString(caption), m_title);
    m_caption->setObjectName(QStringLiteral("Label_Caption"));
    // The caption is inset 14 pixels on each side: 433 - 28 = 405 pixels wide.
    m_caption->setGeometry(14, 0, kWidth - 28, kTitleHeight);
    m_caption->setFont(theme::font(10, true));
    QPalette palette = m_caption->palette();
    palette.setColor(QPalette::WindowText, theme::titleBar);
    m_caption->setPalette(palette);

    // Pages without buttons stop here, so ApplyButton() and CancelButton() return nullptr for
    // them.
    if (!withButtons)
        return;
    m_cancelButton = new controls::TImButton(this, controls::TImButton::Look::Secondary);
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    m_cancelButton->setText(GetString(7_msg));
    // Worked numbers: Cancel sits at x 433-14-88 = 331, y 300-14-28 = 258; Apply sits at 331-10-88
    // = 233 on the same row, with a 10 pixel gap.
    m_cancelButton->setGeometry(kWidth - 14 - 88, kHeight - 14 - 28, 88, 28);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &TSettingsPage::CancelButtonClick);
    m_applyButton = new controls::TImButton(this, controls::TImButton::Look::Primary);
    m_applyButton->setObjectName(QStringLiteral("ApplyButton"));
    m_applyButton->setText(GetString(10_msg));
    m_applyButton->setGeometry(kWidth - 14 - 88 - 10 - 88, kHeight - 14 - 28, 88, 28);
}

QRect TSettingsPage::Body() const
{
    // The body is x 18, y 29+14 = 43, width 397, height 300-29-14-56 = 201, so it ends at y 244,
    // clear of the button row at y 258.
    return QRect(18, kTitleHeight + 14, kWidth - 36, kHeight - kTitleHeight - 14 - 56);
}

QLabel* TSettingsPage::AddHeading(MsgId text, int top)
{
    auto* heading = new QLabel(GetString(text), this);
    heading->setFont(theme::font(9, true));
    heading->setGeometry(Body().left(), top, Body().width(), 20);
    return heading;
}

void TSettingsPage::CancelButtonClick()
{
    // If no callback was set, Cancel does nothing.
    if (m_returnToProfiles)
        m_returnToProfiles();
}
