/*
 * Builds a modal dialog with name and code fields, OK and Cancel buttons, and a muted hint. Every
 * edit of either field rechecks both fields through OwnUssdCodes' validators, and OK is enabled
 * only while both pass. Callers read the entry through Code() once the dialog has been accepted.
 */
#include "services/OwnCodeDialog.h"

#include "controls/TImButton.h"
#include "controls/Theme.h"
#include "ui_common/TResStringManager.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

OwnCodeDialog::OwnCodeDialog(QWidget* parent)
    : QDialog(parent)
{
    using controls::TImButton;
    setWindowTitle(GetString(9077_msg));
    setProperty("messageText", GetString(9079_msg));
    Edit_Name = new QLineEdit(this);
    // These limits match the validators, so typing can never go past what OwnUssdCodes accepts.
    Edit_Name->setMaxLength(OwnUssdCodes::kMaxNameLength);
    Edit_Code = new QLineEdit(this);
    Edit_Code->setMaxLength(OwnUssdCodes::kMaxCodeLength);
    Edit_Code->setPlaceholderText(QStringLiteral("*100#"));
    ImButton_OK = new TImButton(this, TImButton::Look::Primary);
    ImButton_OK->setText(GetString(6_msg));
    ImButton_Cancel = new TImButton(this);
    ImButton_Cancel->setText(GetString(7_msg));
    connect(ImButton_OK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(ImButton_Cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(Edit_Name, &QLineEdit::textChanged, this, &OwnCodeDialog::UpdateOk);
    connect(Edit_Code, &QLineEdit::textChanged, this, &OwnCodeDialog::UpdateOk);

    auto* hint = new QLabel(GetString(9079_msg), this);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color:%1").arg(controls::theme::textMuted.name()));
    auto* form = new QFormLayout;
    form->addRow(GetString(9078_msg), Edit_Name);
    form->addRow(GetString(9012_msg), Edit_Code);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ImButton_Cancel);
    buttons->addWidget(ImButton_OK);
    auto* column = new QVBoxLayout(this);
    column->addWidget(hint);
    column->addLayout(form);
    column->addLayout(buttons);
    setFixedWidth(320);
    // Run once here so that OK starts disabled while both fields are still empty.
    UpdateOk();
}

OwnUssdCodes::Code OwnCodeDialog::Code() const
{
    // Both parts are trimmed, so spaces around them neither fail validation nor get stored.
    return {Edit_Name->text().trimmed(), Edit_Code->text().trimmed()};
}

void OwnCodeDialog::UpdateOk()
{
    const OwnUssdCodes::Code code = Code();
    // Checks the same trimmed values that Code() returns: a code typed as " *100# " counts as
    // "*100#".
    ImButton_OK->setEnabled(OwnUssdCodes::IsValidName(code.name) && OwnUssdCodes::IsValidCode(code.code));
}
