/*
 * Builds and runs a contact picker: a storage combo box above two lists, the left filled with the
 * engine's contacts of the chosen storage and the right holding the rows picked. Rows travel
 * between the lists as the same QTreeWidgetItem objects, moved by double click or by the arrow
 * buttons acting on ticked rows. In each list the check boxes and the selection mirror each other,
 * and m_syncing stops the two handlers from feeding each other. Each row keeps its index into
 * m_records, so a PC contact's other numbers can be offered in a combo box laid over its phone
 * cell. PickNumbers refills the lists, runs the dialog modally and reads the chosen list only when
 * OK closed it.
 */
#include "phonebook/Ui_pbsel.h"

#include "controls/TImButton.h"
#include "controls/Theme.h"
#include "engine/FieldText.h"
#include "engine/card/CardEngine.h"
#include "ui_common/DialogService.h"
#include "phonebook/PbPage.h"
#include "ui_common/TResStringManager.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

using controls::TImButton;
namespace theme = controls::theme;

namespace {

// Pixel geometry of the fixed-size dialog. The two lists are kListWidth wide, one at each 16-pixel
// margin, and their captions sit 24 pixels above kListTop.
constexpr int kWidth = 600;
constexpr int kHeight = 380;
constexpr int kListWidth = 250;
constexpr int kListTop = 78;
constexpr int kListHeight = 234;
// Data roles on column 0 of each row. The first holds the row's index into m_records, which
// NumbersOf reads. The second holds the record's storage, which MoveRow copies into column 2.
constexpr int kRecordRole = Qt::UserRole;
constexpr int kStorageRole = Qt::UserRole + 1;


} // namespace

TFrmSel::TFrmSel(QWidget* owner, CardEngine& engine)
    : QDialog(owner)
    , m_engine(engine)
{
    setObjectName(QStringLiteral("TFrmSel"));
    setWindowTitle(PbText(4040_msg));
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, theme::window);
    setPalette(background);

    // Each entry carries its storage id as item data, which ChosenStorage reads back. A change of
    // entry refills both lists, and in doing so drops any rows already chosen.
    ComboBox_Storage = new QComboBox(this);
    ComboBox_Storage->setObjectName(QStringLiteral("ComboBox_Storage"));
    ComboBox_Storage->addItem(PbText(4001_msg), contacts::PcStorage);
    ComboBox_Storage->addItem(PbText(4003_msg), contacts::SimStorage);
    ComboBox_Storage->setEditable(false);
    ComboBox_Storage->setGeometry(16, 16, 160, 28);
    connect(ComboBox_Storage, &QComboBox::currentIndexChanged, this, [this] { FillAvailable(); });

    // Places each list's caption on its own column. The right caption starts at 600 - 16 - 250 =
    // 334, matching the chosen list.
    auto addLabel = [this](MsgId text, int left) {
        auto* label = new QLabel(PbText(text), this);
        label->setFont(theme::font(9, true));
        label->setGeometry(left, kListTop - 24, kListWidth, 20);
    };
    addLabel(4041_msg, 16);
    addLabel(4042_msg, kWidth - 16 - kListWidth);
    LvAvailable = CreateList("LvAvailable", 16);
    LvChosen = CreateList("LvChosen", kWidth - 16 - kListWidth);
    // Only the chosen list keeps a third column, and that column is hidden. MoveRow writes the
    // moved row's storage number into it.
    LvChosen->setColumnCount(3);
    LvChosen->setColumnHidden(2, true);

    // A PC contact's other numbers, offered over the phone cell of the one selected row.
    ComboBox_Number = new QComboBox(LvAvailable->viewport());
    ComboBox_Number->setObjectName(QStringLiteral("ComboBox_Number"));
    ComboBox_Number->hide();
    // Picking a number overwrites the row's column 1, which ChosenNumbers reads once the row has
    // been moved. If the selection no longer holds exactly one row, the pick is dropped and the
    // box only hides.
    connect(ComboBox_Number, &QComboBox::activated, this, [this] {
        const QList<QTreeWidgetItem*> selected = LvAvailable->selectedItems();
        if (selected.size() == 1)
            selected.front()->setText(1, ComboBox_Number->currentText());
        ComboBox_Number->hide();
    });

    // Centres the 44-pixel arrow buttons: 600 / 2 - 22 = 278, so each spans 278 to 322 around the
    // middle at 300.
    const int middle = kWidth / 2 - 22;
    BtAdd = new TImButton(this, TImButton::Look::Secondary);
    BtAdd->setObjectName(QStringLiteral("BtAdd"));
    BtAdd->setText(QStringLiteral("\u2192"));
    BtAdd->setGeometry(middle, kListTop + 70, 44, 30);
    BtRemove = new TImButton(this, TImButton::Look::Secondary);
    BtRemove->setObjectName(QStringLiteral("BtRemove"));
    BtRemove->setText(QStringLiteral("\u2190"));
    BtRemove->setGeometry(middle, kListTop + 110, 44, 30);
    connect(BtAdd, &QAbstractButton::clicked, this, [this] { MoveTicked(LvAvailable); });
    connect(BtRemove, &QAbstractButton::clicked, this, [this] { MoveTicked(LvChosen); });

    BtOK = new TImButton(this, TImButton::Look::Primary);
    BtOK->setObjectName(QStringLiteral("BtOK"));
    BtOK->setText(PbText(4043_msg));
    // OK sits at x 600 - 16 - 192 - 8 = 384 and Cancel at 600 - 16 - 96 = 488, both at y 380 - 46
    // = 334.
    BtOK->setGeometry(kWidth - 16 - 2 * 96 - 8, kHeight - 46, 96, 30);
    BtCancel = new TImButton(this, TImButton::Look::Secondary);
    BtCancel->setObjectName(QStringLiteral("BtCancel"));
    BtCancel->setText(PbText(4088_msg));
    BtCancel->setGeometry(kWidth - 16 - 96, kHeight - 46, 96, 30);
    connect(BtOK, &QAbstractButton::clicked, this, &TFrmSel::OkClick);
    connect(BtCancel, &QAbstractButton::clicked, this, &TFrmSel::CancelClick);
}

QTreeWidget* TFrmSel::CreateList(const char* name, int left)
{
    auto* list = new QTreeWidget(this);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(left, kListTop, kListWidth, kListHeight);
    list->setColumnCount(2);
    list->setHeaderLabels({PbText(4019_msg), PbText(4020_msg), QString()});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setAlternatingRowColors(true);
    list->setFont(theme::font(9));
    list->setColumnWidth(0, 124);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->header()->setStretchLastSection(true);
    list->header()->setSectionsClickable(true);
    // Header clicks sort the list whose header was clicked. Both lists share one sort state, kept
    // by SortBy.
    connect(list->header(), &QHeaderView::sectionClicked, this, [this, list](int column) { SortBy(list, column); });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { MoveRow(item); });
    // A selection change rewrites every row's tick to match the selection. m_syncing is set while
    // this runs, so the itemChanged handler below ignores those tick changes.
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this, list] {
        if (m_syncing)
            return;
        m_syncing = true;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setCheckState(0, list->topLevelItem(i)->isSelected() ? Qt::Checked : Qt::Unchecked);
        m_syncing = false;
        if (list == LvAvailable)
            ShowNumberChoice();
    });
    // A tick toggled in column 0 selects or deselects its row. Edits to other columns, such as the
    // number written by the number box, do not touch the selection.
    connect(list, &QTreeWidget::itemChanged, this, [this, list](QTreeWidgetItem* item, int column) {
        if (m_syncing || column != 0)
            return;
        m_syncing = true;
        item->setSelected(item->checkState(0) == Qt::Checked);
        m_syncing = false;
        if (list == LvAvailable)
            ShowNumberChoice();
    });
    return list;
}

// The storage id comes from the current combo entry's item data.
std::uint8_t TFrmSel::ChosenStorage() const
{
    return static_cast<std::uint8_t>(ComboBox_Storage->currentData().toUInt());
}

// Disabling the storage choice first closes a visible picker as cancelled, then returns the combo
// to its first entry, the PC storage. Moving to a different index refills the lists through the
// currentIndexChanged connection.
void TFrmSel::SetStorageChoiceEnabled(bool enabled)
{
    if (!enabled) {
        if (isVisible())
            CancelClick();
        ComboBox_Storage->setCurrentIndex(0);
    }
    ComboBox_Storage->setEnabled(enabled);
}

void TFrmSel::FillAvailable()
{
    // m_syncing is held while rows are added, so setCheckState does not run the itemChanged
    // handler on each new item.
    m_syncing = true;
    ComboBox_Number->hide();
    LvAvailable->clear();
    LvChosen->clear();
    m_records = m_engine.Contacts(ChosenStorage());
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const ContactRecord& r = m_records[i];
        auto* item = new QTreeWidgetItem(LvAvailable, {FieldText(r.name), FieldText(r.numbers[ContactRecord::Mobile].number)});
        // The index is stored before sorting, so it stays valid whatever order the rows take
        // later.
        item->setData(0, kRecordRole, static_cast<int>(i));
        item->setData(0, kStorageRole, r.storage);
        item->setCheckState(0, Qt::Unchecked);
    }
    m_syncing = false;
    // The shared sort state is reset to match the ascending name sort below. The next click on
    // column 0 therefore sorts descending.
    m_sortColumn = 0;
    m_sortAscending = true;
    LvAvailable->sortItems(0, Qt::AscendingOrder);
}

// Moves the item object itself rather than a copy, so its record index, storage and any number
// picked in column 1 go with it. The row arrives unticked and unselected. A null item does
// nothing.
void TFrmSel::MoveRow(QTreeWidgetItem* item)
{
    if (!item)
        return;
    QTreeWidget* from = item->treeWidget();
    QTreeWidget* to = from == LvAvailable ? LvChosen : LvAvailable;
    m_syncing = true;
    // takeTopLevelItem removes the item without deleting it, so it can be added to the other list.
    from->takeTopLevelItem(from->indexOfTopLevelItem(item));
    item->setCheckState(0, Qt::Unchecked);
    item->setSelected(false);
    item->setText(2, QString::number(item->data(0, kStorageRole).toUInt()));
    to->addTopLevelItem(item);
    m_syncing = false;
    ComboBox_Number->hide();
}

void TFrmSel::MoveTicked(QTreeWidget* from)
{
    // The ticked items are gathered first because MoveRow takes each one out of from, which would
    // shift the indexes of a loop that moved rows directly.
    std::vector<QTreeWidgetItem*> ticked;
    for (int i = 0; i < from->topLevelItemCount(); ++i) {
        if (from->topLevelItem(i)->checkState(0) == Qt::Checked)
            ticked.push_back(from->topLevelItem(i));
    }
    for (QTreeWidgetItem* item : ticked)
        MoveRow(item);
}

QStringList TFrmSel::NumbersOf(QTreeWidgetItem* item) const
{
    QStringList numbers;
    // A null item or an index outside m_records gives an empty list.
    const int at = item ? item->data(0, kRecordRole).toInt() : -1;
    if (at < 0 || static_cast<std::size_t>(at) >= m_records.size())
        return numbers;
    // Empty number slots are skipped, so a record with only mobile and home filled gives two
    // entries.
    for (const ContactNumber& entry : m_records[static_cast<std::size_t>(at)].numbers) {
        const QString number = FieldText(entry.number);
        if (!number.isEmpty())
            numbers << number;
    }
    return numbers;
}

void TFrmSel::ShowNumberChoice()
{
    const QList<QTreeWidgetItem*> selected = LvAvailable->selectedItems();
    // The number box appears only for exactly one selected row in the PC storage whose record has
    // at least two numbers. In every other case it is hidden.
    if (selected.size() != 1 || ChosenStorage() != contacts::PcStorage || NumbersOf(selected.front()).size() < 2) {
        ComboBox_Number->hide();
        return;
    }
    QTreeWidgetItem* item = selected.front();
    ComboBox_Number->clear();
    ComboBox_Number->addItems(NumbersOf(item));
    // The box starts at the number the row shows now, which may be one picked earlier.
    ComboBox_Number->setCurrentText(item->text(1));
    const QRect cell = LvAvailable->visualItemRect(item);
    const int left = LvAvailable->header()->sectionPosition(1);
    // The box is placed in viewport coordinates over column 1 of the row's cell, two pixels taller
    // than the row.
    ComboBox_Number->setGeometry(left, cell.top(), LvAvailable->header()->sectionSize(1), cell.height() + 2);
    ComboBox_Number->show();
}

void TFrmSel::SortBy(QTreeWidget* list, int column)
{
    // A click on the column sorted last reverses the direction, and any other column starts
    // ascending. For example, two clicks on column 1 give ascending, then descending.
    m_sortAscending = column == m_sortColumn ? !m_sortAscending : true;
    m_sortColumn = column;
    list->sortItems(column, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

QString TFrmSel::ChosenNumbers() const
{
    QStringList numbers;
    // Reads column 1 in the chosen list's current display order and skips rows with no number.
    // Rows showing 123, an empty number and 456 give "123;456".
    for (int i = 0; i < LvChosen->topLevelItemCount(); ++i) {
        const QString number = LvChosen->topLevelItem(i)->text(1);
        if (!number.isEmpty())
            numbers << number;
    }
    return numbers.join(QLatin1Char(';'));
}

void TFrmSel::OkClick()
{
    m_cancelled = false;
    accept();
}

void TFrmSel::CancelClick()
{
    m_cancelled = true;
    reject();
}

QString TFrmSel::PickNumbers()
{
    // m_cancelled starts true, so a close other than OK counts as cancelled, for example Escape,
    // which calls reject() directly. It is set true again after reading.
    m_cancelled = true;
    FillAvailable();
    GetDialogService().ExecModal(*this);
    const QString numbers = m_cancelled ? QString() : ChosenNumbers();
    m_cancelled = true;
    return numbers;
}

void TFrmSel::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Refills only when both lists are empty, so a picker shown again without PickNumbers keeps
    // its chosen rows.
    if (LvAvailable->topLevelItemCount() == 0 && LvChosen->topLevelItemCount() == 0)
        FillAvailable();
}
