/*
 * Builds the dialog for a SIM input request from the prompt and the request's rules. Most requests
 * get a text field; a yes/no request gets a two-row list, and the length labels are hidden for it.
 * Each edit is checked against the rules, and a refused edit is rolled back to the last accepted
 * text. OK ends with kRetry after a notice when the text is too short, and with kDone otherwise;
 * the caller then reads Answer.
 */
#include "services/Ui_getinput.h"

#include "controls/TImButton.h"
#include "controls/Theme.h"
#include "ui_common/BoxKind.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 340;

QLabel* MutedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(controls::theme::font(9));
    label->setStyleSheet(QStringLiteral("color:%1").arg(controls::theme::textMuted.name()));
    return label;
}

} // namespace

TgetInput::TgetInput(QWidget* parent, const QString& prompt, const StkInputRules& rules)
    : QDialog(parent)
    , m_rules(rules)
{
    using controls::TImButton;
    using namespace controls;
    setObjectName(QStringLiteral("TgetInput"));
    setWindowTitle(GetString(8024_msg));
    setProperty("messageText", prompt);
    // Both controls are built either way; the mode only decides which one and which length labels
    // are visible.
    const bool yesNo = rules.Mode() == StkInputMode::YesNo;

    Label_Caption = MutedLabel(GetString(8031_msg), this);
    Label_Prompt = new QLabel(prompt, this);
    Label_Prompt->setObjectName(QStringLiteral("Label_Prompt"));
    Label_Prompt->setWordWrap(true);
    Label_Prompt->setFont(theme::font(11, true));
    Edit_InputBox = new QLineEdit(this);
    Edit_InputBox->setObjectName(QStringLiteral("Edit_InputBox"));
    Edit_InputBox->setFont(theme::font(11));
    Edit_InputBox->setVisible(!yesNo);
    connect(Edit_InputBox, &QLineEdit::textChanged, this, &TgetInput::Edit_InputBoxChange);
    ListBox_YesNo = new QListWidget(this);
    ListBox_YesNo->setObjectName(QStringLiteral("ListBox_YesNo"));
    ListBox_YesNo->setFont(theme::font(10));
    ListBox_YesNo->setFrameShape(QFrame::NoFrame);
    ListBox_YesNo->setStyleSheet(QStringLiteral("QListWidget { background:%1; border:1px solid %2; border-radius:%3px; padding:2px; }"
                                                "QListWidget::item { padding:4px 6px; }"
                                                "QListWidget::item:selected { background:%4; color:white; border-radius:%3px; }")
                                     .arg(theme::surface.name(), theme::border.name())
                                     .arg(theme::cornerRadius)
                                     .arg(theme::accent.name()));
    // Row 0 is preselected, so a yes/no answer given without a click counts as the first row.
    ListBox_YesNo->addItems({GetString(13_msg), GetString(14_msg)});
    ListBox_YesNo->setCurrentRow(0);
    // With rows 24 px high the list is 24 * 2 + 10 = 58 px.
    ListBox_YesNo->setFixedHeight(ListBox_YesNo->sizeHintForRow(0) * 2 + 10);
    ListBox_YesNo->setVisible(yesNo);

    MinLength = MutedLabel(GetString(8021_msg), this);
    MinLengthValue = MutedLabel(QString::number(rules.MinLength()), this);
    MaxLength = MutedLabel(GetString(8022_msg), this);
    MaxLengthValue = MutedLabel(QString::number(rules.MaxLength()), this);
    auto* lengths = new QHBoxLayout;
    lengths->addWidget(MinLength);
    lengths->addWidget(MinLengthValue);
    lengths->addSpacing(16);
    lengths->addWidget(MaxLength);
    lengths->addWidget(MaxLengthValue);
    lengths->addStretch(1);
    for (QLabel* label : {MinLength, MinLengthValue, MaxLength, MaxLengthValue})
        label->setVisible(!yesNo);

    ImButton_OK = new TImButton(this, TImButton::Look::Primary);
    ImButton_OK->setObjectName(QStringLiteral("ImButton_OK"));
    ImButton_OK->setText(GetString(6_msg));
    ImButton_Cancel = new TImButton(this);
    ImButton_Cancel->setObjectName(QStringLiteral("ImButton_Cancel"));
    ImButton_Cancel->setText(GetString(7_msg));
    connect(ImButton_OK, &QAbstractButton::clicked, this, &TgetInput::ImButton_OKClick);
    connect(ImButton_Cancel, &QAbstractButton::clicked, this, &TgetInput::ImButton_CancelClick);
    connect(Edit_InputBox, &QLineEdit::returnPressed, this, &TgetInput::ImButton_OKClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ImButton_Cancel);
    buttons->addWidget(ImButton_OK);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 14);
    column->setSpacing(8);
    column->addWidget(Label_Caption);
    column->addWidget(Label_Prompt);
    column->addSpacing(4);
    column->addWidget(Edit_InputBox);
    column->addWidget(ListBox_YesNo);
    column->addLayout(lengths);
    column->addSpacing(6);
    column->addLayout(buttons);
    setFixedWidth(kWidth);
    Edit_InputBox->setFocus();
}

// An accepted change is stored. A refused one restores the stored text with signals blocked, so
// setText does not run this slot again, and moves the cursor to the end. If the rules allowed
// digits only and the field held 12, typing a letter would restore 12 with the cursor after the 2.
void TgetInput::Edit_InputBoxChange(const QString& text)
{
    if (m_rules.Accepts(text)) {
        m_accepted = text;
        return;
    }
    const QSignalBlocker quiet(Edit_InputBox);
    Edit_InputBox->setText(m_accepted);
    Edit_InputBox->setCursorPosition(int(m_accepted.size()));
}

// The rules build the SIM's reply from the last accepted text and whether the first yes/no row is
// current.
std::string TgetInput::Answer() const
{
    return m_rules.Answer(m_accepted, ListBox_YesNo->currentRow() == 0);
}

// Reached by the OK button and by Enter in the field. Only the minimum is checked, because
// m_accepted never holds text the rules refused. A short text still closes the dialog, with
// kRetry, so the caller can show it again.
void TgetInput::ImButton_OKClick()
{
    if (m_rules.TooShort(m_accepted)) {
        ShowMessageBox(this, GetString(8001_msg), BoxKind::Information);
        done(kRetry);
        return;
    }
    done(kDone);
}

void TgetInput::ImButton_CancelClick()
{
    done(kCancelled);
}
