/*
 * Builds a frameless modal dialog with a title strip (phone logo, close image) over a body panel
 * that stacks one button per entry text above a Cancel button, and sizes itself from the entry
 * count. Each entry button is named with kEntryPrefix plus its position, and EntryClick reads that
 * position back from the name to set the chosen index before accepting. Cancel, the close image
 * and CloseFromOutside all end the dialog as rejected, leaving the index at -1. MessageText joins
 * the entry texts one per line.
 */
#include "voice/Ui_callhangupmsg.h"

#include "controls/CaptionDrag.h"
#include "controls/TImButton.h"
#include "controls/TImImage.h"
#include "controls/TImPanel.h"
#include "controls/Theme.h"
#include "ui_common/FormSkin.h"
#include "ui_common/TResStringManager.h"

using controls::Glyph;
using controls::TImButton;
using controls::TImImage;
using controls::TImPanel;
namespace theme = controls::theme;

TCallHangupMsgDfm::TCallHangupMsgDfm(QWidget* owner, const QStringList& entries)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TCallHangupMsgDfm"));
    setModal(true);
    ImPanel1 = new TImPanel(this);
    ImPanel1->setObjectName(QStringLiteral("ImPanel1"));
    ImPanel1->setGeometry(0, 0, kWidth, kTitleHeight);
    ImPanel1->SetFill(theme::titleBar);
    // The drag helper is parented to the title panel, so dragging the strip moves the frameless
    // dialog.
    new controls::CaptionDrag(ImPanel1);
    TitleLogo = new TImImage(ImPanel1, Glyph::Phone);
    TitleLogo->setObjectName(QStringLiteral("TitleLogo"));
    TitleLogo->setGeometry(6, 4, 17, 17);
    TitleLogo->SetGlyphColour(theme::titleText);
    ImImage_Close = new TImImage(ImPanel1, Glyph::Close);
    ImImage_Close->setObjectName(QStringLiteral("ImImage_Close"));
    ImImage_Close->setGeometry(kWidth - 24, 3, 19, 19);
    ImImage_Close->SetGlyphColour(theme::titleText);
    connect(ImImage_Close, &QAbstractButton::clicked, this, &QDialog::reject);

    ImPanel2 = new TImPanel(this);
    ImPanel2->setObjectName(QStringLiteral("ImPanel2"));
    ImPanel2->SetFill(theme::window);
    CancelButton = new TImButton(ImPanel2, TImButton::Look::Secondary);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(30, 0, 220, 22);
    CancelButton->setFont(theme::font(9));
    connect(CancelButton, &QAbstractButton::clicked, this, &QDialog::reject);
    // Runs before the entries are laid out, so whatever font or size the skin gives Cancel is what
    // each entry copies below.
    ApplyFormSkin({{QStringLiteral("CALLHANGUP.CANCELBUTTON"), CancelButton},
                   {QStringLiteral("CALLHANGUP.IMIMAGE_CLOSE"), ImImage_Close}});

    m_chosenIndex = -1;
    m_panelTop = ImPanel1->height();
    CancelButton->setText(GetString(7_msg));
    // Each row takes Cancel's height plus the gap: with a 22-pixel Cancel the step is 37, so entry
    // n sits at y = 15 + 37n.
    const int step = CancelButton->height() + kEntryGap;
    for (int n = 0; n < entries.size(); ++n) {
        auto* entry = new TImButton(ImPanel2, TImButton::Look::Secondary);
        // The name carries the row number that EntryClick parses, so it must stay the prefix
        // followed by n.
        entry->setObjectName(QString::fromLatin1(kEntryPrefix) + QString::number(n));
        entry->setText(entries[n]);
        entry->setToolTip(entries[n]);
        entry->setFont(CancelButton->font());
        entry->setGeometry(CancelButton->x(), kEntryGap + n * step, CancelButton->width(), CancelButton->height());
        entry->SetHotTextColor(Qt::blue);
        connect(entry, &QAbstractButton::clicked, this, &TCallHangupMsgDfm::EntryClick);
        m_entries.push_back(entry);
    }
    // Cancel goes one step below the last entry: with two entries the entries sit at 15 and 52 and
    // Cancel at 89.
    CancelButton->move(CancelButton->x(), kEntryGap + static_cast<int>(entries.size()) * step);
    // Adds the title strip and a bottom gap: 89 + 22 + 25 + 15 = 151 for two entries, leaving the
    // body panel 126 high.
    const int height = CancelButton->y() + CancelButton->height() + m_panelTop + kEntryGap;
    ImPanel2->setGeometry(0, m_panelTop, kWidth, height - m_panelTop);
    setFixedSize(kWidth, height);
}

QString TCallHangupMsgDfm::MessageText() const
{
    QStringList texts;
    for (const TImButton* entry : m_entries)
        texts << entry->text();
    return texts.join(QLatin1Char('\n'));
}

void TCallHangupMsgDfm::EntryClick()
{
    // With no sender (a direct call) the name is empty, the index stays as it was and the dialog
    // is still accepted.
    const QString name = sender() ? sender()->objectName() : QString();
    const int prefix = static_cast<int>(sizeof kEntryPrefix) - 1;
    // One digit after the prefix: a dialog holds at most ten entries.
    if (name.size() > prefix && name.at(prefix).isDigit())
        m_chosenIndex = name.at(prefix).digitValue();
    accept();
}

void TCallHangupMsgDfm::CloseFromOutside()
{
    // Reset even after an entry click, so a dialog closed from outside always reports no choice.
    m_chosenIndex = -1;
    done(QDialog::Rejected);
}
