/*
 * Builds the shared frame of an SMS window inside the content panel and keeps the SmsArea told
 * whether the page is visible. The constructor sizes the page to the panel and adds the navigation
 * bar, whose box and write clicks go straight to the area. It then adds the caption label and
 * leaves the page hidden. Show and hide events report PageShown with the current caption or
 * PageHidden. SetCaption reports again only while the page is visible. Subclasses place their
 * button rows with LayOutButtonRow.
 */
#include "sms/SmsPage.h"

#include "controls/Theme.h"
#include "sms/SmsArea.h"
#include "sms/SmsNavBar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPalette>

#include <algorithm>

SmsPage::SmsPage(QWidget* contentPanel, SmsArea& area, const QString& windowClass)
    : QWidget(contentPanel)
    , m_area(area)
{
    setObjectName(windowClass);
    if (contentPanel)
        setGeometry(contentPanel->rect());
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, controls::theme::window);
    setPalette(background);
    m_nav = new SmsNavBar(this);
    m_nav->move(14, 14);
    connect(m_nav, &SmsNavBar::BoxClicked, this, [this](SmsBox box) { m_area.OpenBox(box); });
    connect(m_nav, &SmsNavBar::WriteClicked, this, [this] { m_area.OpenWrite(); });
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("Label_Caption"));
    m_caption->setFont(controls::theme::font(11, true));
    m_caption->setGeometry(kAreaLeft, 10, kAreaWidth, kCaptionHeight);
    // Starts hidden, so the area hears PageShown only once something shows the page.
    hide();
}

void SmsPage::SetCaption(const QString& caption)
{
    m_caption->setText(caption);
    if (isVisible())
        m_area.PageShown(this, caption);
}

QString SmsPage::Caption() const
{
    return m_caption->text();
}

void SmsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_area.PageShown(this, Caption());
}

void SmsPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_area.PageHidden(this);
}

void SmsPage::LayOutButtonRow(const std::vector<QWidget*>& buttons, int top, int height, int gap) const
{
    constexpr int kPadding = 16;
    std::vector<int> widths;
    // Counts one gap fewer than buttons. With no buttons this is -gap, but share is then 0 and
    // both loops do nothing.
    int used = gap * (static_cast<int>(buttons.size()) - 1);
    for (QWidget* button : buttons) {
        const auto* withText = qobject_cast<QAbstractButton*>(button);
        const int text = withText ? button->fontMetrics().horizontalAdvance(withText->text()) : 0;
        widths.push_back(text + kPadding);
        used += widths.back();
    }
    // The spare width is split evenly, and integer division drops the remainder, so the row may
    // end a few pixels short of kAreaRight. When the texts need more than the area, share is 0 and
    // the row runs past it. Example: widths 60, 76 and 56 with gap 8 give used 208, and share is
    // (464 - 208) / 3 = 85.
    const int share = buttons.empty() ? 0 : std::max(0, kAreaWidth - used) / static_cast<int>(buttons.size());
    int left = kAreaLeft;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setGeometry(left, top, widths[i] + share, height);
        left += widths[i] + share + gap;
    }
}
