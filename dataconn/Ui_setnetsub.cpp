/*
 * Profile list page: the constructor builds the widgets and grid, every show refills the list from
 * the stored profiles, and each button goes to a handler that changes the stored profiles and then
 * the list. Add and edit run the dialogs handed in by the caller, which get the list's current
 * lines first. When the default profile changes, by editing it or by picking another, its PDP
 * type, APN and PDP address go to the sender. This happens only while the last reported device
 * state is Ready. The default sender posts that call to the card worker thread.
 */
#include "dataconn/Ui_setnetsub.h"

#include "controls/TImButton.h"
#include "dataconn/ContentPage.h"
#include "dataconn/ProfileDialog.h"
#include "engine/card/CardEngine.h"
#include "engine/card/CardWorker.h"
#include "engine/settings/Settings.h"
#include "ui_common/DialogService.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Makes a TImButton parented to parent, so Qt deletes it with the page, and gives it an object
// name and a caption taken from the string table.
controls::TImButton* button(QWidget* parent, const char* name, MsgId caption)
{
    auto* b = new controls::TImButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(GetString(caption));
    return b;
}

} // namespace

TSet_netsub::TSet_netsub(QWidget* contentPanel, TSet_netpopform* addForm, TSet_netpopeditform* editForm,
                         ModemParamsSender sender)
    : QWidget(contentPanel), m_addForm(addForm), m_editForm(editForm), m_sender(std::move(sender))
{
    setObjectName(QStringLiteral("TSet_netsub"));
    PlaceOnContentPanel(this, contentPanel);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBoxFileName"));
    m_default = new QLineEdit(this);
    m_default->setObjectName(QStringLiteral("Edit_Default"));
    m_default->setReadOnly(true);
    m_add = button(this, "AddButton", 6118_msg);
    m_edit = button(this, "EditButton", 3038_msg);
    m_delete = button(this, "DeleteButton", 6119_msg);
    m_setDefault = button(this, "DefaultButton", 6120_msg);
    // currentRowChanged also reports -1 when the list is cleared or loses its current row, and
    // ListClick ignores that case.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { ListClick(row); });
    connect(m_add, &QAbstractButton::clicked, this, [this] { AddButtonClick(); });
    connect(m_edit, &QAbstractButton::clicked, this, [this] { EditButtonClick(); });
    connect(m_delete, &QAbstractButton::clicked, this, [this] { DeleteButtonClick(); });
    connect(m_setDefault, &QAbstractButton::clicked, this, [this] { DefaultButtonClick(); });

    // The list takes rows 1 to 5 of column 0 and the four buttons take rows 1 to 4 beside it. Row
    // 5 stretches, which keeps the buttons at the top, and column 0 stretches, which gives the
    // list the spare width.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(20, 14, 20, 14);
    auto* caption = new QLabel(GetString(3155_msg), this);
    caption->setStyleSheet(QStringLiteral("font-size: 13pt; font-weight: 600;"));
    layout->addWidget(caption, 0, 0, 1, 2);
    layout->addWidget(m_list, 1, 0, 5, 1);
    layout->addWidget(m_add, 1, 1);
    layout->addWidget(m_edit, 2, 1);
    layout->addWidget(m_delete, 3, 1);
    layout->addWidget(m_setDefault, 4, 1);
    layout->addWidget(new QLabel(GetString(6121_msg), this), 6, 0, 1, 2);
    layout->addWidget(m_default, 7, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(5, 1);
}

void TSet_netsub::showEvent(QShowEvent* event)
{
    // Rereads the stored profiles on every show, so the page shows the files as they are when it
    // opens.
    FillList();
    QWidget::showEvent(event);
}

void TSet_netsub::SetButtonsEnabled(bool enabled)
{
    for (controls::TImButton* b : {m_add, m_edit, m_delete, m_setDefault})
        b->setEnabled(enabled);
}

void TSet_netsub::FillList()
{
    // The buttons are enabled again first, so a page that an earlier bad read locked becomes
    // usable once a read succeeds.
    SetButtonsEnabled(true);
    std::vector<std::string> names;
    // A nonzero result shows an error, but the names that were returned are still listed. Only
    // result 2 also locks the buttons.
    const std::uint8_t read = ReadProfileNames(names);
    m_list->clear();
    for (const std::string& name : names)
        m_list->addItem(QString::fromStdString(name));
    if (read != 0) {
        ShowMessageBox(window(), GetString(3050_msg), BoxKind::Error);
        // A list that is not a whole number of records cannot be changed safely.
        if (read == 2)
            SetButtonsEnabled(false);
    }
    // When the default profile fails to load, a second error is shown, but the box is still filled
    // from DefaultProfile().
    if (LoadDefaultProfiles() != 0)
        ShowMessageBox(window(), GetString(3051_msg), BoxKind::Error);
    m_default->setText(QString::fromStdString(DefaultProfile().name()));
}

// The list's texts in row order, handed to the add and edit dialogs before they open.
QStringList TSet_netsub::Lines() const
{
    QStringList lines;
    for (int i = 0; i < m_list->count(); ++i)
        lines.append(m_list->item(i)->text());
    return lines;
}

void TSet_netsub::ListClick(int row)
{
    if (row < 0)
        return;
    // The first kPresetCount rows are presets: they cannot be deleted and the edit button gets
    // another caption. With 5 presets, row 4 is a preset and row 5 is the first user profile.
    const bool preset = row < kPresetCount;
    m_delete->setEnabled(!preset);
    m_edit->setText(GetString(preset ? 3156_msg : 3038_msg));
}

void TSet_netsub::AddButtonClick()
{
    m_addForm->SetListLines(Lines());
    // Only the page's list is changed here, and only when the dialog was accepted and reports a
    // non-empty name.
    if (GetDialogService().ExecModal(*m_addForm) == QDialog::Accepted && !m_addForm->AddedName().isEmpty())
        m_list->addItem(m_addForm->AddedName());
}

void TSet_netsub::EditButtonClick()
{
    const int row = m_list->currentRow();
    if (row < 0) {
        ShowMessageBox(window(), GetString(3049_msg), BoxKind::Information);
        return;
    }
    const QString opening = m_list->item(row)->text();
    NetConfigRecord record;
    // The record is looked up by the row's text, and the dialog is told whether the row is a
    // preset.
    FindProfile(opening.toStdString(), record);
    m_editForm->Load(record, row < kPresetCount);
    m_editForm->SetListLines(Lines());
    if (GetDialogService().ExecModal(*m_editForm) != QDialog::Accepted)
        return;
    const QString newName = QString::fromStdString(m_editForm->SavedRecord().name());
    m_list->item(row)->setText(newName);
    // The old name is compared because the edit may rename the profile. When it was the default,
    // the default box and the stored default take the new record, and the card gets its
    // parameters.
    if (m_default->text() == opening) {
        m_default->setText(newName);
        WriteDefaultProfile(m_editForm->SavedRecord());
        SendDefaultModemParams();
    }
}

void TSet_netsub::DeleteButtonClick()
{
    const int row = m_list->currentRow();
    if (row < 0) {
        ShowMessageBox(window(), GetString(3049_msg), BoxKind::Information);
        return;
    }
    const QString name = m_list->item(row)->text();
    // The current default profile cannot be deleted; another one must be made the default first.
    if (name.toStdString() == DefaultProfile().name()) {
        ShowMessageBox(window(), GetString(3052_msg), BoxKind::Error);
        return;
    }
    if (AskMessageBox(window(), GetString(3160_msg), BoxKind::Question) != TMessageBoxForm::kResultOk)
        return;
    // The list row is removed only after the store deletes the profile, so the list never loses a
    // profile that the store still holds.
    if (DeleteProfile(name.toStdString()) != 0) {
        ShowMessageBox(window(), GetString(3050_msg), BoxKind::Error);
        return;
    }
    // takeItem only detaches the item from the list, so it is deleted here.
    delete m_list->takeItem(row);
}

void TSet_netsub::DefaultButtonClick()
{
    const int row = m_list->currentRow();
    if (row < 0) {
        ShowMessageBox(window(), GetString(3049_msg), BoxKind::Information);
        return;
    }
    const QString name = m_list->item(row)->text();
    if (SelectDefaultProfile(name.toStdString(), 0) != 0) {
        ShowMessageBox(window(), GetString(3050_msg), BoxKind::Error);
        return;
    }
    // The box is updated and the card told only after the store accepted the new default.
    m_default->setText(name);
    SendDefaultModemParams();
}

void TSet_netsub::SendDefaultModemParams()
{
    // When the card is not Ready nothing is sent, and this method does not try again later.
    if (m_deviceState != DeviceState::Ready)
        return;
    const NetConfigRecord& p = DefaultProfile();
    m_sender(p.text(NetConfigRecord::PdpType), p.text(NetConfigRecord::Apn), p.text(NetConfigRecord::PdpAddress));
}

// [=] copies the three strings into the closure, so it stays valid after the caller's references
// are gone.
void TSet_netsub::SendModemParamsInBackground(const std::string& pdpType, const std::string& apn,
                                              const std::string& pdpAddress)
{
    // On the card worker, after the card calls asked before it.
    CardWorker::Instance().Post([=] { RealCardEngine().SetModemPara(pdpType, apn, pdpAddress); });
}
