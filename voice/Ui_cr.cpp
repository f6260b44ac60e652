/*
 * Shows one of the three call lists (missed, received, dialled) from a call record store and acts
 * on the selected rows through the shell's callbacks. FillList rebuilds the rows from the store,
 * and AddCallEntry saves a finished call and appends its row when that list is the one shown. Each
 * row carries its whole CallEntry in the hidden column, so delete, Rows and the actions read the
 * entry back from the item, not from the store. UpdateButtons runs after every change to the rows
 * or the selection, so the action buttons follow the row and selection counts.
 */
#include "voice/Ui_cr.h"

#include "controls/TImButton.h"
#include "controls/Theme.h"
#include "ui_common/FormSkin.h"
#include "ui_common/MsgId.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

#include <algorithm>

// Needed so QVariant::fromValue and value<CallEntry> can carry the entry in an item's data.
Q_DECLARE_METATYPE(CallEntry)

using controls::TImButton;
namespace theme = controls::theme;

namespace {

// The data role on the hidden column under which each row keeps its CallEntry.
constexpr int kEntryRole = Qt::UserRole + 1;

} // namespace

TCrForm::TCrForm(QWidget* parent, CallRecordStore& store)
    : QWidget(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("TCrForm"));
    CreateControls();
    // With the list still empty, this disables whatever ButtonsFor rules out for zero rows.
    UpdateButtons();
}

void TCrForm::CreateControls()
{
    // Fixed layout: every control below is placed by absolute geometry inside this 640 by 324
    // area.
    setGeometry(0, 0, 640, 324);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::window);
    setPalette(palette);

    // Primary buttons get the font flag set; the Secondary ones get it cleared.
    auto button = [this](const char* name, MsgId caption, QRect geometry, TImButton::Look look) {
        auto* b = new TImButton(this, look);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(GetString(caption));
        b->setFont(theme::font(9, look == TImButton::Look::Primary));
        b->setGeometry(geometry);
        return b;
    };
    // The three lists on the left, the list in the middle, the actions below it.
    CRMissed = button("CRMissed", 7001_msg, {16, 44, 108, 34}, TImButton::Look::Secondary);
    CRReceived = button("CRReceived", 7002_msg, {16, 86, 108, 34}, TImButton::Look::Secondary);
    CRDialled = button("CRDialled", 7003_msg, {16, 128, 108, 34}, TImButton::Look::Secondary);
    // Checkable so FillList can mark the list being shown as checked.
    for (TImButton* list : {CRMissed, CRReceived, CRDialled})
        list->setCheckable(true);
    connect(CRMissed, &QAbstractButton::clicked, this, &TCrForm::CRMissedClick);
    connect(CRReceived, &QAbstractButton::clicked, this, &TCrForm::CRReceivedClick);
    connect(CRDialled, &QAbstractButton::clicked, this, &TCrForm::CRDialledClick);

    TitleLabel = new QLabel(this);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    TitleLabel->setGeometry(136, 10, 300, 26);
    TitleLabel->setFont(theme::font(11, true));
    RecordSaved = new QLabel(this);
    RecordSaved->setObjectName(QStringLiteral("RecordSaved"));
    RecordSaved->setGeometry(436, 10, 188, 26);
    RecordSaved->setFont(theme::font(9));
    RecordSaved->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    RecordSaved->setStyleSheet(QStringLiteral("color:%1").arg(theme::textMuted.name()));

    LvCallRecord = new QTreeWidget(this);
    LvCallRecord->setObjectName(QStringLiteral("LvCallRecord"));
    LvCallRecord->setGeometry(136, 44, 488, 222);
    LvCallRecord->setRootIsDecorated(false);
    LvCallRecord->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LvCallRecord->setSelectionBehavior(QAbstractItemView::SelectRows);
    LvCallRecord->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LvCallRecord->setAlternatingRowColors(true);
    LvCallRecord->setFont(theme::font(9));
    LvCallRecord->setColumnCount(5);
    LvCallRecord->setHeaderLabels({QString(), GetString(7009_msg), GetString(7010_msg), GetString(7011_msg),
                                   GetString(7012_msg)});
    // Header clicks drive the custom sort in SortRows; Qt's own sort indicator stays hidden.
    LvCallRecord->header()->setSectionsClickable(true);
    LvCallRecord->header()->setSortIndicatorShown(false);
    // Column 0 is never shown; it only carries the entry data set in AddRow.
    LvCallRecord->setColumnWidth(Hidden, 1);
    LvCallRecord->setColumnHidden(Hidden, true);
    LvCallRecord->setColumnWidth(Name, 110);
    LvCallRecord->setColumnWidth(Number, 120);
    LvCallRecord->setColumnWidth(Date, 150);
    LvCallRecord->setColumnWidth(Duration, 70);
    LvCallRecord->setStyleSheet(QStringLiteral("QTreeWidget{background:%1;border:1px solid %2;border-radius:%3px;}")
                                    .arg(theme::surface.name(), theme::border.name())
                                    .arg(theme::cornerRadius));
    connect(LvCallRecord->header(), &QHeaderView::sectionClicked, this, &TCrForm::LvCallRecordColumnClick);
    // Selecting or deselecting rows re-enables the action buttons that depend on the selection
    // count.
    connect(LvCallRecord, &QTreeWidget::itemSelectionChanged, this, &TCrForm::UpdateButtons);

    const int actionsTop = 276;
    CRDialling = button("CRDialling", 7004_msg, {136, actionsTop, 88, 32}, TImButton::Look::Primary);
    CRNewMsg = button("CRNewMsg", 7005_msg, {232, actionsTop, 112, 32}, TImButton::Look::Secondary);
    CRSaveNumber = button("CRSaveNumber", 7006_msg, {352, actionsTop, 104, 32}, TImButton::Look::Secondary);
    CRDelete = button("CRDelete", 7007_msg, {464, actionsTop, 76, 32}, TImButton::Look::Secondary);
    CRClear = button("CRClear", 7008_msg, {548, actionsTop, 76, 32}, TImButton::Look::Secondary);
    connect(CRDialling, &QAbstractButton::clicked, this, &TCrForm::CRDiallingClick);
    connect(CRNewMsg, &QAbstractButton::clicked, this, &TCrForm::CRNewMsgClick);
    connect(CRSaveNumber, &QAbstractButton::clicked, this, &TCrForm::CRSaveNumberClick);
    connect(CRDelete, &QAbstractButton::clicked, this, &TCrForm::CRDeleteClick);
    connect(CRClear, &QAbstractButton::clicked, this, &TCrForm::CRClearClick);
    setWindowTitle(GetString(7013_msg));

    // Only the eight buttons are skinned, each under a key built from "CR" and the button; the
    // labels and list are not.
    std::vector<SkinBinding> bindings;
    for (TImButton* b : {CRClear, CRDelete, CRDialled, CRDialling, CRMissed, CRNewMsg, CRReceived, CRSaveNumber})
        bindings.push_back({SkinKey("CR", b), b});
    ApplyStartupSkin(bindings);
}

void TCrForm::showEvent(QShowEvent* event)
{
    // Every show refills, so a list opened after calls came in is current.
    QWidget::showEvent(event);
    FillList();
}

void TCrForm::ShowList(CallEntry::List type)
{
    m_currentType = type;
    if (m_shell.showPage)
        m_shell.showPage();
    // A hidden form fills through showEvent when shown and a visible one fills here, so each call
    // fills the list exactly once.
    if (!isVisible()) {
        show();
        raise();
    } else {
        FillList();
    }
}

void TCrForm::FillList()
{
    const QString title = callrecords::ListTitle(m_currentType);
    // Opening the missed list counts as seeing the missed calls, so the notice is cleared.
    if (m_currentType == CallEntry::Missed && m_shell.clearMissedCallNotice)
        m_shell.clearMissedCallNotice();
    TitleLabel->setText(title);
    setWindowTitle(title);
    // The list shown is the filled button.
    const std::pair<TImButton*, CallEntry::List> lists[] = {
        {CRMissed, CallEntry::Missed}, {CRReceived, CallEntry::Received}, {CRDialled, CallEntry::Dialled}};
    for (const auto& [button, type] : lists) {
        button->setChecked(type == m_currentType);
        button->SetLook(type == m_currentType ? TImButton::Look::Primary : TImButton::Look::Secondary);
    }
    RefreshCounter();
    // The rows are rebuilt from the store, then put in the current sort order.
    LvCallRecord->clear();
    for (const CallEntry& entry : m_store.List(m_currentType))
        AddRow(entry);
    SortRows();
    UpdateButtons();
}

void TCrForm::AddCallEntry(CallEntry::List type, const QDateTime& start, const std::string& number)
{
    const CallEntry entry = callrecords::EntryForCall(type, start, QDateTime::currentDateTime(), number);
    m_store.Count(type);
    m_store.Save(entry);
    // A call on another list is only stored; that list picks it up on its next FillList.
    if (type != m_currentType)
        return;
    // The store gives the entry its index: the row takes the stored copy when it can be read.
    const std::vector<CallEntry> stored = m_store.List(type);
    // If the store lists nothing, the locally built entry is shown instead.
    AddRow(stored.empty() ? entry : stored.back());
    SortRows();
    RefreshCounter();
    UpdateButtons();
}

void TCrForm::AddRow(const CallEntry& entry)
{
    const QString number = QString::fromStdString(entry.number);
    const QString name = m_shell.nameOf ? m_shell.nameOf(number) : QString();
    auto* item = new QTreeWidgetItem(LvCallRecord);
    item->setText(Name, callrecords::NameText(name, number));
    item->setText(Number, number);
    item->setText(Date, callrecords::DateText(entry));
    item->setText(Duration, callrecords::DurationText(entry.durationSeconds));
    item->setData(Hidden, kEntryRole, QVariant::fromValue(entry));
}

// Takes every item out, sorts them and re-adds them. The sort is stable, so rows equal in the sort
// column keep their previous relative order.
void TCrForm::SortRows()
{
    std::vector<QTreeWidgetItem*> items;
    while (LvCallRecord->topLevelItemCount() > 0)
        items.push_back(LvCallRecord->takeTopLevelItem(0));
    const int column = m_sort.column;
    std::stable_sort(items.begin(), items.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return m_sort.Before(a->text(column), b->text(column));
    });
    for (QTreeWidgetItem* item : items)
        LvCallRecord->addTopLevelItem(item);
}

void TCrForm::LvCallRecordColumnClick(int column)
{
    // m_sort decides the new column and direction from the click; the rows are then re-sorted by
    // it.
    m_sort.HeaderClicked(column);
    SortRows();
}

void TCrForm::RefreshCounter()
{
    // A negative count from the store is shown as 0, for example -1 becomes 0.
    RecordSaved->setText(callrecords::CounterText(m_currentType, std::max(0, m_store.Count(m_currentType))));
}

std::vector<QTreeWidgetItem*> TCrForm::SelectedItems() const
{
    std::vector<QTreeWidgetItem*> items;
    for (int i = 0; i < LvCallRecord->topLevelItemCount(); ++i) {
        if (LvCallRecord->topLevelItem(i)->isSelected())
            items.push_back(LvCallRecord->topLevelItem(i));
    }
    return items;
}

void TCrForm::UpdateButtons()
{
    const callrecords::Buttons b =
        callrecords::ButtonsFor(LvCallRecord->topLevelItemCount(), static_cast<int>(SelectedItems().size()));
    CRDialling->setEnabled(b.callBack);
    CRNewMsg->setEnabled(b.newMessage);
    CRSaveNumber->setEnabled(b.saveNumber);
    CRDelete->setEnabled(b.remove);
    CRClear->setEnabled(b.clear);
}

CallEntry TCrForm::EntryOf(const QTreeWidgetItem* item)
{
    // Reads back the entry AddRow stored; the entry's entryIndex is what CRDeleteClick passes to
    // the store.
    return item->data(Hidden, kEntryRole).value<CallEntry>();
}

std::vector<CallEntry> TCrForm::Rows() const
{
    std::vector<CallEntry> rows;
    for (int i = 0; i < LvCallRecord->topLevelItemCount(); ++i)
        rows.push_back(EntryOf(LvCallRecord->topLevelItem(i)));
    return rows;
}

void TCrForm::SelectRows(const std::vector<int>& rows)
{
    LvCallRecord->clearSelection();
    for (int row : rows) {
        // topLevelItem gives null for an out-of-range index, so such indexes are skipped.
        if (QTreeWidgetItem* item = LvCallRecord->topLevelItem(row))
            item->setSelected(true);
    }
    UpdateButtons();
}

void TCrForm::CRDiallingClick()
{
    const auto selected = SelectedItems();
    // Call back works on exactly one selected row; none or several does nothing.
    if (selected.size() == 1 && m_shell.dialNumber)
        m_shell.dialNumber(selected.front()->text(Number));
}

void TCrForm::CRNewMsgClick()
{
    std::vector<QString> numbers;
    for (const QTreeWidgetItem* item : SelectedItems())
        numbers.push_back(item->text(Number));
    if (!numbers.empty() && m_shell.openComposer)
        m_shell.openComposer(callrecords::Recipients(numbers));
}

void TCrForm::CRSaveNumberClick()
{
    const auto selected = SelectedItems();
    if (selected.size() == 1 && m_shell.saveNumber)
        m_shell.saveNumber(selected.front()->text(Number).toStdString());
}

void TCrForm::CRDeleteClick()
{
    const auto selected = SelectedItems();
    if (selected.empty())
        return;
    // Only a result of 1 from the Yes/No box goes on to delete.
    if (AskMessageBox(window(), GetString(7021_msg), BoxKind::YesNo) != 1)
        return;
    for (QTreeWidgetItem* item : selected) {
        // A row is removed only when the low 16 bits of the store's result are zero; rows whose
        // delete fails stay listed.
        if ((m_store.Delete(EntryOf(item).entryIndex) & 0xffff) == 0)
            delete item;
    }
    RefreshCounter();
    // Emptying the missed list also clears the missed call notice.
    if (m_currentType == CallEntry::Missed && LvCallRecord->topLevelItemCount() == 0 && m_shell.clearMissedCallNotice)
        m_shell.clearMissedCallNotice();
    UpdateButtons();
}

void TCrForm::CRClearClick()
{
    if (AskMessageBox(window(), GetString(7022_msg), BoxKind::YesNo) != 1)
        return;
    // The rows are cleared only when the store's result has zero low 16 bits, but the missed
    // notice below is cleared either way.
    if ((m_store.Clear(m_currentType) & 0xffff) == 0)
        LvCallRecord->clear();
    if (m_currentType == CallEntry::Missed && m_shell.clearMissedCallNotice)
        m_shell.clearMissedCallNotice();
    RefreshCounter();
    UpdateButtons();
}
