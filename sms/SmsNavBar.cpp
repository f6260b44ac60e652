/*
 * Builds the SMS side bar: three box buttons stacked from the top at kWidth wide, then the write
 * button below them, each click passed on as a signal. SetCurrent bolds the current box's button
 * and BoxButton looks one up. Both map a box to its button as its enum value minus one, so they
 * rely on Inbox, Outbox and Drafts being 1, 2 and 3 in the order of the arrays here.
 */
#include "sms/SmsNavBar.h"

#include "controls/TImButton.h"
#include "controls/Theme.h"
#include "ui_common/TResStringManager.h"

namespace {

constexpr int kButtonHeight = 34;
constexpr int kGap = 8;

} // namespace

SmsNavBar::SmsNavBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SmsNavBar"));
    // texts and boxes run parallel to m_boxes: entry i gives the label and the box of button i.
    const MsgId texts[] = {2001_msg, 2002_msg, 2003_msg};
    const SmsBox boxes[] = {SmsBox::Inbox, SmsBox::Outbox, SmsBox::Drafts};
    int top = 0;
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        auto* button = new controls::TImButton(this, controls::TImButton::Look::Secondary);
        button->setText(GetString(texts[i]));
        button->setGeometry(0, top, kWidth, kButtonHeight);
        const SmsBox box = boxes[i];
        // box is captured by value for each button, so every click sends its own box.
        connect(button, &QAbstractButton::clicked, this, [this, box] { emit BoxClicked(box); });
        m_boxes[i] = button;
        top += kButtonHeight + kGap;
    }
    m_boxes[0]->setObjectName(QStringLiteral("Btn_Inbox"));
    m_boxes[1]->setObjectName(QStringLiteral("Btn_Outbox"));
    m_boxes[2]->setObjectName(QStringLiteral("Btn_Drafts"));
    m_write = new controls::TImButton(this, controls::TImButton::Look::Primary);
    m_write->setObjectName(QStringLiteral("Btn_Write"));
    m_write->setText(GetString(2004_msg));
    // top already holds one gap after the last box button, so the write button sits two gaps below
    // it: box buttons at 0, 42 and 84, write at 134, and a bar 168 high.
    m_write->setGeometry(0, top + kGap, kWidth, kButtonHeight);
    connect(m_write, &QAbstractButton::clicked, this, &SmsNavBar::WriteClicked);
    resize(kWidth, top + kGap + kButtonHeight);
}

void SmsNavBar::SetCurrent(SmsBox box)
{
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        QFont font = m_boxes[i]->font();
        // Every button's font is set again, so the one bold before is cleared; a box outside 1 to
        // 3, such as All, leaves none bold.
        font.setBold(static_cast<int>(box) == static_cast<int>(i) + 1);
        m_boxes[i]->setFont(font);
        m_boxes[i]->update();
    }
}

controls::TImButton* SmsNavBar::BoxButton(SmsBox box) const
{
    const int i = static_cast<int>(box) - 1;
    // A box without a button (All, Other) gives nullptr, which callers have to check.
    return i >= 0 && i < static_cast<int>(m_boxes.size()) ? m_boxes[static_cast<std::size_t>(i)] : nullptr;
}
