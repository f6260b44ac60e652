#include "sms/SmsPage.h"

#include "controls/Theme.h"
#include "sms/SmsArea.h"
#include "sms/SmsNavBar.h"

#include <QLabel>
#include <QPalette>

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
