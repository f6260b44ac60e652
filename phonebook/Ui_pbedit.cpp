/*
 * Runs the contact editor page, which edits a new contact, a contact from the list, or a number
 * saved from elsewhere. CreateControls builds the storage radio buttons, name, group and number
 * fields once. Each opener copies a ContactRecord into m_record, fills the fields and shows the
 * page. ApplyStorageLimits reloads the group list and caps, cuts or disables fields to fit the
 * chosen storage's limits. The textChanged handlers and the name key filter roll back input that
 * breaks the number character set or the SIM name and e-mail rules. m_filling is raised around
 * every write the editor makes itself, so those handlers never react to it. OkClick writes the
 * form into a copy of m_record and saves it through the engine. On success it calls the one-shot
 * saved callback and closes, which asks the contact list to refresh.
 */
#include "phonebook/Ui_pbedit.h"

#include "controls/TImButton.h"
#include "controls/Theme.h"
#include "engine/EngineResult.h"
#include "engine/FieldText.h"
#include "engine/card/CardEngine.h"
#include "phonebook/EditRules.h"
#include "phonebook/Ui_pbmain.h"
#include "ui_common/EngineTask.h"
#include "phonebook/PbPage.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cstring>

using controls::TImButton;
namespace theme = controls::theme;

namespace {

// Layout in pixels. Form row r sits at kFirstRow + r * kRowStep, so row 3 is at 56 + 3 * 40 = 176.
// A field starts kLabelWidth to the right of its column's left edge, so a right-column field
// starts at 330 + 82 = 412.
constexpr int kLabelWidth = 82;
constexpr int kFieldWidth = 196;
constexpr int kRowHeight = 26;
constexpr int kRowStep = 40;
constexpr int kFirstRow = 56;
constexpr int kLeftColumn = 24;
constexpr int kRightColumn = 330;
constexpr int kButtonTop = 282;



} // namespace

// The page is docked into the content panel and starts hidden; only the Open entry points show it.
TFmEditPB::TFmEditPB(QWidget* contentPanel, CardEngine& engine)
    : QWidget(contentPanel)
    , m_engine(engine)
    , m_contentPanel(contentPanel)
{
    DockPage(this, contentPanel, QStringLiteral("TFmEditPB"));
    CreateControls();
    hide();
}

void TFmEditPB::CreateControls()
{
    Label_Caption = new QLabel(this);
    Label_Caption->setObjectName(QStringLiteral("Label_Caption"));
    Label_Caption->setFont(theme::font(11, true));
    Label_Caption->setGeometry(kLeftColumn, 12, 400, 28);

    // A required field's label gets a trailing asterisk, which matches the legend built further
    // down.
    auto addLabel = [this](MsgId text, int column, int row, bool required) {
        auto* label = new QLabel(this);
        label->setText(PbText(text) + (required ? QStringLiteral(" *") : QString()));
        label->setFont(theme::font(9));
        label->setStyleSheet(QStringLiteral("color:%1").arg(theme::textMuted.name()));
        label->setGeometry(column, kFirstRow + row * kRowStep, kLabelWidth, kRowHeight);
        return label;
    };
    // Each edit goes in the same row as its label and starts with a 20-character cap. Callers
    // raise the cap where a field needs more. ApplyStorageLimits later resets the cap of the
    // number, e-mail, web and note fields from the storage's limits.
    auto addEdit = [this, &addLabel](const char* name, MsgId text, int column, int row, bool required) {
        addLabel(text, column, row, required);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setGeometry(column + kLabelWidth, kFirstRow + row * kRowStep, kFieldWidth, kRowHeight);
        edit->setMaxLength(20);
        return edit;
    };

    addLabel(4035_msg, kLeftColumn, 0, false);
    RbPc = new QRadioButton(PbText(4001_msg), this);
    RbPc->setObjectName(QStringLiteral("RbPc"));
    RbPc->setGeometry(kLeftColumn + kLabelWidth, kFirstRow, 110, kRowHeight);
    RbSim = new QRadioButton(PbText(4003_msg), this);
    RbSim->setObjectName(QStringLiteral("RbSim"));
    RbSim->setGeometry(kLeftColumn + kLabelWidth + 112, kFirstRow, 90, kRowHeight);
    RbMe = new QRadioButton(PbText(4002_msg), this);
    RbMe->setObjectName(QStringLiteral("RbMe"));
    // RbMe is hidden but stays in the exclusive group, so a record of the modem storage can still
    // be checked in Open and reported by ChosenStorage.
    RbMe->hide();
    auto* storages = new QButtonGroup(this);
    storages->addButton(RbPc);
    storages->addButton(RbSim);
    storages->addButton(RbMe);
    // PC is checked from the start, so ChosenStorage already has an answer before the first Open.
    RbPc->setChecked(true);
    // Only a user's switch of storage re-applies the limits. Open sets the buttons with m_filling
    // raised, so the group list is not reloaded before the record's own fields are filled.
    connect(storages, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
        if (on && !m_filling)
            ApplyStorageLimits();
    });

    Edit_Name = addEdit("Edit_Name", 4019_msg, kLeftColumn, 1, true);
    Edit_Name->setMaxLength(52);
    addLabel(4023_msg, kLeftColumn, 2, false);
    ComboBox_Group = new QComboBox(this);
    ComboBox_Group->setObjectName(QStringLiteral("ComboBox_Group"));
    ComboBox_Group->setEditable(false);
    ComboBox_Group->setGeometry(kLeftColumn + kLabelWidth, kFirstRow + 2 * kRowStep, kFieldWidth, kRowHeight);
    Edit_Mobile = addEdit("Edit_Mobile", 4020_msg, kLeftColumn, 3, true);
    Edit_Home = addEdit("Edit_Home", 4021_msg, kRightColumn, 0, false);
    Edit_Phone1 = addEdit("Edit_Phone1", 4036_msg, kRightColumn, 1, false);
    Edit_Email = addEdit("Edit_Email", 4022_msg, kRightColumn, 2, false);
    Edit_Email->setMaxLength(50);
    Edit_Web = addEdit("Edit_Web", 4039_msg, kRightColumn, 3, false);
    Edit_Web->setMaxLength(50);
    // Kept in the record but not shown.
    Edit_Phone2 = new QLineEdit(this);
    Edit_Phone2->setObjectName(QStringLiteral("Edit_Phone2"));
    Edit_Phone2->hide();
    Edit_Phone3 = new QLineEdit(this);
    Edit_Phone3->setObjectName(QStringLiteral("Edit_Phone3"));
    Edit_Phone3->hide();
    Edit_Note = new QLineEdit(this);
    Edit_Note->setObjectName(QStringLiteral("Edit_Note"));
    Edit_Note->setMaxLength(100);
    Edit_Note->hide();

    // Each number field keeps its last accepted text in the dynamic property lastText.
    // NumberEdited writes it back when a change is refused, so the baseline must exist before the
    // first edit.
    for (QLineEdit* field : {Edit_Mobile, Edit_Home, Edit_Phone1, Edit_Phone2, Edit_Phone3}) {
        field->setProperty("lastText", QString());
        connect(field, &QLineEdit::textChanged, this, [this, field] { NumberEdited(field); });
    }
    connect(Edit_Name, &QLineEdit::textChanged, this, &TFmEditPB::NameEdited);
    // Key presses on the name go through eventFilter first, so a name that cannot take more
    // characters refuses them before the edit changes.
    Edit_Name->installEventFilter(this);
    connect(Edit_Email, &QLineEdit::textChanged, this, &TFmEditPB::EmailEdited);

    auto* required = new QLabel(this);
    required->setText(QStringLiteral("* ") + PbText(4019_msg) + QStringLiteral(", ") + PbText(4020_msg));
    required->setFont(theme::font(8));
    required->setStyleSheet(QStringLiteral("color:%1").arg(theme::textMuted.name()));
    required->setGeometry(kLeftColumn, kFirstRow + 4 * kRowStep + 4, 300, 20);

    BtOK = new TImButton(this, TImButton::Look::Primary);
    BtOK->setObjectName(QStringLiteral("BtOK"));
    BtOK->setText(PbText(4033_msg));
    // The buttons are right-aligned against x = 628. Cancel spans 524 to 628, and OK spans 412 to
    // 516, leaving an 8-pixel gap.
    BtOK->setGeometry(628 - 2 * 104 - 8, kButtonTop, 104, 30);
    BtCancel = new TImButton(this, TImButton::Look::Secondary);
    BtCancel->setObjectName(QStringLiteral("BtCancel"));
    BtCancel->setText(PbText(4044_msg));
    BtCancel->setGeometry(628 - 104, kButtonTop, 104, 30);
    // OkClick returns whether it saved, so it is wrapped in a lambda that drops the result.
    connect(BtOK, &QAbstractButton::clicked, this, [this] { OkClick(); });
    connect(BtCancel, &QAbstractButton::clicked, this, &TFmEditPB::CancelClick);
}

// The hooks are used only by showEvent and hideEvent. Either may be empty, and then the title is
// left alone.
void TFmEditPB::SetTitleHooks(std::function<QString()> title, std::function<void(const QString&)> showTitle)
{
    m_title = std::move(title);
    m_showTitle = std::move(showTitle);
}

// Maps entry 0 to 4 onto Mobile, Home, Phone1, Phone2 and Phone3, the same order as the record's
// numbers array. The array has five entries, so entry must stay in that range.
QLineEdit* TFmEditPB::NumberField(int entry) const
{
    QLineEdit* fields[] = {Edit_Mobile, Edit_Home, Edit_Phone1, Edit_Phone2, Edit_Phone3};
    return fields[entry];
}

// The PC button is tested before the hidden modem button, and SIM is the answer when neither is
// checked.
std::uint8_t TFmEditPB::ChosenStorage() const
{
    if (RbPc->isChecked())
        return contacts::PcStorage;
    if (RbMe->isChecked())
        return contacts::ModemStorage;
    return contacts::SimStorage;
}

// Shared by the three public openers. It copies the record, docks the page, sets the storage
// buttons, enables the storage choice only for a new contact, fills the fields and then applies
// the limits. The limits may cut or clear text that was just filled.
void TFmEditPB::Open(const ContactRecord& record, bool editing, bool storageChoice, QWidget* host)
{
    m_record = record;
    m_editing = editing;
    QWidget* dock = host ? host : m_contentPanel.data();
    // The page is reparented only when the dock changes, and it then takes the dock's whole rect.
    // Reopening in the same place keeps the current geometry.
    if (dock && parentWidget() != dock) {
        setParent(dock);
        setGeometry(dock->rect());
    }
    // All three buttons are set under m_filling, so their toggles do not run ApplyStorageLimits
    // against the previous record's fields.
    m_filling = true;
    RbPc->setChecked(record.storage == contacts::PcStorage);
    RbSim->setChecked(record.storage == contacts::SimStorage);
    RbMe->setChecked(record.storage == contacts::ModemStorage);
    m_filling = false;
    SetStorageChoiceEnabled(storageChoice && !editing);
    Label_Caption->setText(PbText(editing ? 4045_msg : 4074_msg));
    // FillFields must run before ApplyStorageLimits. The limits then cut the record's values, and
    // they reset the rollback baselines to the cut text.
    FillFields();
    ApplyStorageLimits();
    show();
    raise();
    Edit_Name->setFocus();
}

void TFmEditPB::OpenNew(std::uint8_t storage, std::uint32_t group, bool storageChoice)
{
    ContactRecord record{};
    // A SIM request falls back to PC when the storage choice is off, because the user could not
    // switch it back. Every other storage passes through unchanged.
    record.storage = storage == contacts::SimStorage && !storageChoice ? contacts::PcStorage : storage;
    record.groupId = group;
    // Clears any save-number callback left from an earlier open, so it cannot fire when this
    // contact is saved.
    m_saved = nullptr;
    Open(record, false, storageChoice, nullptr);
}

void TFmEditPB::OpenEdit(const ContactRecord& record)
{
    m_saved = nullptr;
    Open(record, true, false, nullptr);
}

void TFmEditPB::OpenSaveNumber(const QString& number, QWidget* host, bool storageChoice,
                               std::function<void(const QString&)> saved)
{
    ContactRecord record{};
    record.storage = contacts::PcStorage;
    // Only the first 50 characters go into the mobile slot. ApplyStorageLimits may cut them
    // further to the storage's number length.
    PutField(record.numbers[ContactRecord::Mobile].number, number.left(50));
    m_saved = std::move(saved);
    Open(record, false, storageChoice, host);
}

void TFmEditPB::CardGone()
{
    // A visible edit of a non-PC contact closes because its storage went away. After the close,
    // isVisible is false, so the limits below are skipped for it.
    if (isVisible() && m_editing && m_record.storage != contacts::PcStorage)
        Close();
    // The storage resets to PC without triggering the toggle handler. An editor still open, such
    // as a new contact, is then re-limited to PC.
    m_filling = true;
    RbPc->setChecked(true);
    m_filling = false;
    SetStorageChoiceEnabled(false);
    if (isVisible())
        ApplyStorageLimits();
}

void TFmEditPB::SetStorageChoiceEnabled(bool enabled)
{
    // An edit always keeps its storage fixed, whatever the caller passes.
    const bool on = enabled && !m_editing;
    RbPc->setEnabled(on);
    RbSim->setEnabled(on);
    RbMe->setEnabled(on);
}

// Writes the record into the fields under m_filling, so no handler validates or rolls back the
// stored values. Each rollback baseline is set to the filled text.
void TFmEditPB::FillFields()
{
    m_filling = true;
    Edit_Name->setText(FieldText(m_record.name));
    for (int i = 0; i < ContactRecord::NumberCount; ++i) {
        NumberField(i)->setText(FieldText(m_record.numbers[i].number));
        NumberField(i)->setProperty("lastText", NumberField(i)->text());
    }
    Edit_Email->setText(FieldText(m_record.email));
    m_lastEmail = Edit_Email->text();
    Edit_Web->setText(FieldText(m_record.web));
    Edit_Note->setText(FieldText(m_record.note));
    m_filling = false;
}

void TFmEditPB::ApplyStorageLimits()
{
    const std::uint8_t storage = ChosenStorage();
    m_limits = m_engine.PhonebookLimits(storage);

    // The storage's groups, the record's own chosen.
    ComboBox_Group->clear();
    // SIM contacts have no groups, so the combo stays empty and disabled for them. For other
    // storages, entry 0 has data 0 and means no group. The record's group is reselected, falling
    // back to entry 0 when it is not among this storage's groups.
    if (storage != contacts::SimStorage) {
        ComboBox_Group->addItem(QString(), 0u);
        for (const GroupRecord& group : m_engine.Groups(storage))
            ComboBox_Group->addItem(FieldText(group.name), group.groupId);
        const int at = ComboBox_Group->findData(m_record.groupId);
        ComboBox_Group->setCurrentIndex(at >= 0 ? at : 0);
    }
    ComboBox_Group->setEnabled(storage != contacts::SimStorage);

    // A length of 0 disables and clears the field. Any other length becomes the field's cap and
    // cuts longer text, so 24 characters under a limit of 20 keep the first 20. Disabled fields
    // get a grey base colour.
    auto apply = [](QLineEdit* field, std::uint32_t length) {
        const bool on = length > 0;
        field->setEnabled(on);
        if (on) {
            field->setMaxLength(static_cast<int>(length));
            field->setText(field->text().left(static_cast<int>(length)));
        } else {
            field->clear();
        }
        QPalette colours = field->palette();
        colours.setColor(QPalette::Base, on ? theme::surface : QColor(0xec, 0xee, 0xf1));
        field->setPalette(colours);
    };
    m_filling = true;
    for (int i = 0; i < ContactRecord::NumberCount; ++i)
        apply(NumberField(i), static_cast<std::uint32_t>(i) < m_limits.numberCount ? m_limits.numberLength : 0);
    apply(Edit_Email, m_limits.emailLength);
    apply(Edit_Note, m_limits.noteLength);
    apply(Edit_Web, m_limits.webLength);
    // The baselines are reset after cutting, so a later rollback never restores text longer than
    // the new limits allow.
    for (int i = 0; i < ContactRecord::NumberCount; ++i)
        NumberField(i)->setProperty("lastText", NumberField(i)->text());
    m_lastEmail = Edit_Email->text();
    m_filling = false;
    // Runs after m_filling is lowered, so a name that no longer fits a SIM is fitted at once.
    NameEdited();
}

// Accepts the new text when editrules::IsNumberText allows it and records it as lastText.
// Otherwise it restores lastText and moves the cursor to the end, under m_filling so the restore
// does not re-enter.
void TFmEditPB::NumberEdited(QLineEdit* field)
{
    if (m_filling)
        return;
    // The allowed characters are read from the engine on every edit, so a set that changes with
    // the card takes effect on the next keystroke.
    const QString characters = QString::fromStdString(m_engine.NumberCharacters());
    // Without the card's set every character of the usual set passes.
    const QString allowed = characters.isEmpty() ? QStringLiteral("0123456789+*#pwPW") : characters;
    if (editrules::IsNumberText(field->text(), allowed)) {
        field->setProperty("lastText", field->text());
        return;
    }
    m_filling = true;
    field->setText(field->property("lastText").toString());
    field->setCursorPosition(static_cast<int>(field->text().size()));
    m_filling = false;
}

void TFmEditPB::NameEdited()
{
    // Applies only to SIM storage. The name is fitted by editrules::FitSimName against the current
    // limits.
    if (m_filling || ChosenStorage() != contacts::SimStorage)
        return;
    const QString fitted = editrules::FitSimName(Edit_Name->text(), m_limits);
    // The fitted name is written back only when it differs, so a name that already fits is not
    // rewritten on every keystroke.
    if (fitted != Edit_Name->text()) {
        m_filling = true;
        Edit_Name->setText(fitted);
        m_filling = false;
    }
}

void TFmEditPB::EmailEdited()
{
    if (m_filling)
        return;
    // Storages other than SIM take any e-mail text; the field's cap alone limits it.
    if (ChosenStorage() != contacts::SimStorage) {
        m_lastEmail = Edit_Email->text();
        return;
    }
    // For SIM, a negative length from SimEmailLength, or one above the field's cap, reverts the
    // text to the last accepted e-mail.
    const int length = editrules::SimEmailLength(Edit_Email->text());
    if (length >= 0 && length <= Edit_Email->maxLength()) {
        m_lastEmail = Edit_Email->text();
        return;
    }
    m_filling = true;
    Edit_Email->setText(m_lastEmail);
    m_filling = false;
}

bool TFmEditPB::eventFilter(QObject* watched, QEvent* event)
{
    // A printable key is swallowed only when nothing is selected and editrules::NameTakesMore says
    // the name is full. Backspace, Delete, cut, undo and keys with no printable text always pass.
    // Typing over a selection also passes, because it replaces characters.
    if (watched == Edit_Name && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool editing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete
                             || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo)
                             || key->text().isEmpty() || !key->text().at(0).isPrint();
        if (!editing && !Edit_Name->hasSelectedText() && !editrules::NameTakesMore(Edit_Name->text(), m_limits))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFmEditPB::Inform(const QString& text, BoxKind kind)
{
    ShowMessageBox(window(), text, kind);
}

bool TFmEditPB::OkClick()
{
    // Name and mobile are required, and text made only of whitespace counts as empty.
    if (Edit_Name->text().trimmed().isEmpty() || Edit_Mobile->text().trimmed().isEmpty()) {
        Inform(GetString(4048_msg), BoxKind::Error);
        return false;
    }
    // The engine's areas, the index and the reserved values stay; every shown field is taken
    // from the form.
    ContactRecord record = m_record;
    // The text areas are zeroed first, so a shorter new value leaves none of the old value's bytes
    // after it.
    std::memset(record.name, 0, sizeof record.name);
    std::memset(record.email, 0, sizeof record.email);
    std::memset(record.note, 0, sizeof record.note);
    std::memset(record.web, 0, sizeof record.web);
    PutField(record.name, Edit_Name->text().trimmed());
    for (int i = 0; i < ContactRecord::NumberCount; ++i)
        PutField(record.numbers[i].number, NumberField(i)->text());
    PutField(record.email, Edit_Email->text());
    PutField(record.note, Edit_Note->text());
    PutField(record.web, Edit_Web->text());
    record.storage = ChosenStorage();
    // A SIM contact gets SimGroupId. Any other contact gets the combo's data, which is 0 for no
    // group, or 0 when no entry is current.
    record.groupId = record.storage == contacts::SimStorage ? contacts::SimGroupId
                     : ComboBox_Group->currentIndex() >= 0 ? ComboBox_Group->currentData().toUInt()
                                                           : 0;
    CardEngine* engine = &m_engine;
    const bool editing = m_editing;
    // The page is disabled while the save runs and is enabled again whatever the result.
    setEnabled(false);
    const int result = AwaitEngine([engine, &record, editing] {
        return editing ? engine->UpdateContact(record) : engine->AddContact(record);
    });
    setEnabled(true);
    if (EngineFailed(result)) {
        // When an edit fails, one fixed message is shown. When a new contact returns 4400, 4401 or
        // 4402, the message is filled with the PC, modem or SIM storage name. Any other failure
        // shows a generic message.
        if (editing) {
            Inform(GetString(4047_msg), BoxKind::Error);
        } else if (result == 4400 || result == 4401 || result == 4402) {
            const MsgId name = result == 4402 ? 4003_msg : result == 4401 ? 4002_msg : 4001_msg;
            Inform(GetString(4049_msg).replace(QStringLiteral("%s"), GetString(name)), BoxKind::Error);
        } else {
            Inform(GetString(4046_msg), BoxKind::Error);
        }
        return false;
    }
    m_record = record;
    if (m_saved) {
        // The callback is moved out and cleared before it is called, so it runs at most once even
        // if it reopens the editor.
        auto saved = std::move(m_saved);
        m_saved = nullptr;
        saved(FieldText(record.name));
    }
    Close();
    return true;
}

void TFmEditPB::CancelClick()
{
    m_saved = nullptr;
    Close();
}

// Hides the page and clears the editing flag. It then asks the contact list, when one is set, to
// reload its tree and rows so the saved change shows.
void TFmEditPB::Close()
{
    hide();
    m_editing = false;
    if (m_contacts)
        m_contacts->RefreshList();
}

// Saves the main window's current title and shows the editor's caption in its place. hideEvent
// puts the saved title back unless none was saved.
void TFmEditPB::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_title)
        m_savedTitle = m_title();
    if (m_showTitle)
        m_showTitle(Label_Caption->text());
}

void TFmEditPB::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_showTitle && !m_savedTitle.isEmpty())
        m_showTitle(m_savedTitle);
}
