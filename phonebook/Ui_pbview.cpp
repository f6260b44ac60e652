/*
 * Builds and fills a read-only view of one contact: a caption and a bordered card holding a label
 * and a value row for each Field. The view is docked in the content panel and stays hidden until
 * ShowContact fills the values and shows it. Showing it saves the current title through the title
 * hooks and puts the view's caption in its place. Hiding it, by OK or otherwise, puts the saved
 * title back.
 */
#include "phonebook/Ui_pbview.h"

#include "controls/TImButton.h"
#include "controls/Theme.h"
#include "engine/FieldText.h"
#include "engine/card/CardEngine.h"
#include "phonebook/PbPage.h"
#include "ui_common/TResStringManager.h"

#include <QLabel>

namespace theme = controls::theme;


TFrmViewPB::TFrmViewPB(QWidget* contentPanel, CardEngine& engine)
    : QWidget(contentPanel)
    , m_engine(engine)
{
    DockPage(this, contentPanel, QStringLiteral("TFrmViewPB"));

    auto* caption = new QLabel(PbText(4075_msg), this);
    caption->setObjectName(QStringLiteral("Label_Caption"));
    caption->setFont(theme::font(11, true));
    caption->setGeometry(24, 12, 400, 28);

    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("Panel_Card"));
    card->setGeometry(24, 50, 592, 220);
    card->setStyleSheet(QStringLiteral("#Panel_Card { background:%1; border:1px solid %2; border-radius:6px; }")
                            .arg(theme::surface.name(), theme::border.name()));
    // The label texts in Field order. Rows are 28 pixels apart, so Email (index 6) sits at y 14 +
    // 168 = 182.
    const MsgId labels[FieldCount] = {4035_msg, 4019_msg, 4023_msg, 4020_msg, 4021_msg, 4036_msg, 4022_msg};
    for (int i = 0; i < FieldCount; ++i) {
        auto* label = new QLabel(PbText(labels[i]), card);
        label->setFont(theme::font(9));
        label->setStyleSheet(QStringLiteral("color:%1; background:transparent; border:none").arg(theme::textMuted.name()));
        label->setGeometry(20, 14 + i * 28, 110, 24);
        Values[i] = new QLabel(card);
        Values[i]->setObjectName(QStringLiteral("Label_Value%1").arg(i));
        // Only the Name value is bold.
        Values[i]->setFont(theme::font(10, i == Name));
        Values[i]->setStyleSheet(QStringLiteral("background:transparent; border:none"));
        Values[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        Values[i]->setGeometry(136, 14 + i * 28, 440, 24);
    }

    BtOK = new controls::TImButton(this, controls::TImButton::Look::Primary);
    BtOK->setObjectName(QStringLiteral("BtOK"));
    BtOK->setText(PbText(4043_msg));
    BtOK->setGeometry(628 - 104, 282, 104, 30);
    connect(BtOK, &QAbstractButton::clicked, this, &QWidget::hide);
    hide();
}

void TFrmViewPB::SetTitleHooks(std::function<QString()> title, std::function<void(const QString&)> showTitle)
{
    m_title = std::move(title);
    m_showTitle = std::move(showTitle);
}

void TFrmViewPB::ShowContact(const ContactRecord& r)
{
    // Any storage other than the SIM shows the same text as the PC entry.
    Values[Storage]->setText(PbText(r.storage != contacts::SimStorage ? 4001_msg : 4003_msg));
    Values[Name]->setText(FieldText(r.name));
    // The engine is asked for a group name only for non-SIM records with a nonzero group id. Every
    // other record shows an empty group.
    Values[Group]->setText(r.groupId != 0 && r.storage != contacts::SimStorage
                               ? QString::fromStdString(m_engine.GroupName(r.groupId, r.storage))
                               : QString());
    Values[Mobile]->setText(FieldText(r.numbers[ContactRecord::Mobile].number));
    Values[Home]->setText(FieldText(r.numbers[ContactRecord::Home].number));
    Values[Phone1]->setText(FieldText(r.numbers[ContactRecord::Phone1].number));
    Values[Email]->setText(FieldText(r.email));
    show();
    raise();
}

QString TFrmViewPB::ShownValue(int field) const
{
    // A field outside 0 to FieldCount - 1 gives an empty string.
    return field >= 0 && field < FieldCount ? Values[field]->text() : QString();
}

void TFrmViewPB::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The title is saved before the caption replaces it, so hideEvent can restore it.
    if (m_title)
        m_savedTitle = m_title();
    if (m_showTitle)
        m_showTitle(PbText(4075_msg));
}

void TFrmViewPB::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // An empty saved title is not restored, so the caption stays.
    if (m_showTitle && !m_savedTitle.isEmpty())
        m_showTitle(m_savedTitle);
}
