/*
 * Builds and runs the SMS list page. The search text and the storage selector feed m_view and the
 * search field into RefreshList. RefreshList loads rows from the area's store, sorts them and
 * gives them to the table model, then reapplies the button rules and the preview. A selection
 * change reruns the rules and the preview. The action buttons take records through SingleSelection
 * or SelectedRecords and pass them to the reader or the composer through the area, or run a batch
 * delete or transfer under a progress box. The device state is kept in m_deviceState, and while
 * the device is not ready the view is held on the PC storage.
 */
#include "sms/Ui_smslistfrm.h"

#include "controls/TImButton.h"
#include "controls/Theme.h"
#include "engine/FieldText.h"
#include "sms/SmsArea.h"
#include "sms/SmsListRules.h"
#include "sms/SmsNavBar.h"
#include "sms/SmsProgress.h"
#include "sms/SmsStoreAccess.h"
#include "sms/SmsTableModel.h"
#include "sms/Ui_smsconversation.h"
#include "sms/Ui_smseditfrm.h"
#include "sms/Ui_smsmainfrm.h"
#include "sms/Ui_smsreadfrm.h"
#include "ui_common/DialogService.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTableView>

#include <algorithm>

using controls::TImButton;
namespace theme = controls::theme;

namespace {

constexpr int kRowTop = 10;
constexpr int kRowHeight = 28;
constexpr int kListTop = 46;
constexpr int kListHeight = 170;
// The preview starts 6 pixels below the list: 46 + 170 + 6 = 222. It ends at 274, which leaves 10
// pixels above the button row at 284.
constexpr int kPreviewTop = kListTop + kListHeight + 6;
constexpr int kPreviewHeight = 52;
constexpr int kButtonTop = 284;
constexpr int kButtonHeight = 30;
constexpr int kButtonGap = 6;
constexpr int kComboWidth = 140;
constexpr int kSearchWidth = 190;
// The storage selector's items in their order: this computer, the SIM card, the modem's memory
// (where the card keeps what arrives when the SMS settings say so).
constexpr SmsStorage kSelectorStorages[] = {SmsStorage::Pc, SmsStorage::Sim, SmsStorage::Modem};

} // namespace

TFrmSmsList::TFrmSmsList(QWidget* contentPanel, SmsArea& area)
    : SmsPage(contentPanel, area, QStringLiteral("TFrmSmsList"))
{
    CreateControls();
    // Runs after every control exists because it enables and sets all of them; with no rows
    // selected yet it starts from a selection count of 0.
    ApplyButtonRules();
}

void TFrmSmsList::CreateControls()
{
    // The caption ends 16 pixels short of the search field, so the search field and the selector
    // fit to its right.
    CaptionLabel()->setGeometry(kAreaLeft, kRowTop, kAreaWidth - kComboWidth - kSearchWidth - 16, kRowHeight);

    Edit_Search = new QLineEdit(this);
    Edit_Search->setObjectName(QStringLiteral("Edit_Search"));
    Edit_Search->setPlaceholderText(GetString(2072_msg));
    Edit_Search->setClearButtonEnabled(true);
    // The search field sits 8 pixels left of the storage selector, which is flush with the right
    // edge of the area.
    Edit_Search->setGeometry(kAreaRight - kComboWidth - 8 - kSearchWidth, kRowTop, kSearchWidth, kRowHeight);
    // Each keystroke reloads the rows from the store with the new filter text.
    connect(Edit_Search, &QLineEdit::textChanged, this, [this] { RefreshList(); });

    ComboBox_Storage = new QComboBox(this);
    ComboBox_Storage->setObjectName(QStringLiteral("ComboBox_Storage"));
    ComboBox_Storage->addItems({GetString(2045_msg), GetString(2046_msg), GetString(2078_msg)});
    ComboBox_Storage->setGeometry(kAreaRight - kComboWidth, kRowTop, kComboWidth, kRowHeight);
    // activated is emitted only on the user's choice, so the setCurrentIndex in ApplyButtonRules
    // does not loop back into this handler.
    connect(ComboBox_Storage, &QComboBox::activated, this, [this](int index) {
        // The clamp keeps the index inside the three-entry table; for example, -1 maps to the PC
        // and anything past 2 maps to the modem.
        m_view.storage = kSelectorStorages[static_cast<std::size_t>(std::clamp(index, 0, 2))];
        RefreshList();
    });

    m_model = new SmsTableModel(this);
    ListView_Sms = new QTableView(this);
    ListView_Sms->setObjectName(QStringLiteral("ListView_Sms"));
    ListView_Sms->setModel(m_model);
    ListView_Sms->setGeometry(kAreaLeft, kListTop, kAreaWidth, kListHeight);
    ListView_Sms->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView_Sms->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView_Sms->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView_Sms->setShowGrid(true);
    ListView_Sms->setWordWrap(false);
    ListView_Sms->setAlternatingRowColors(true);
    ListView_Sms->verticalHeader()->hide();
    ListView_Sms->verticalHeader()->setDefaultSectionSize(24);
    ListView_Sms->horizontalHeader()->setSectionsClickable(false);
    ListView_Sms->horizontalHeader()->setHighlightSections(false);
    ListView_Sms->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ListView_Sms->setFont(theme::font(9));
    ListView_Sms->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListView_Sms->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // These are the widths of the first four columns; stretching the last section lets the final
    // column take whatever width remains.
    const int widths[] = {128, 80, 148, 52};
    for (int column = 0; column < 4; ++column)
        ListView_Sms->setColumnWidth(column, widths[column]);
    ListView_Sms->horizontalHeader()->setStretchLastSection(true);
    // Activating a row works like the Open button, including its error when several rows are
    // selected.
    connect(ListView_Sms, &QAbstractItemView::activated, this, [this] { OpenClick(); });
    // Must follow setModel, because setModel gives the view a new selection model and a connection
    // to an earlier one would never fire.
    connect(ListView_Sms->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        ApplyButtonRules();
        ShowPreview();
    });

    // The whole text of the message chosen, long messages included.
    Memo_Preview = new QPlainTextEdit(this);
    Memo_Preview->setObjectName(QStringLiteral("Memo_Preview"));
    Memo_Preview->setReadOnly(true);
    Memo_Preview->setFont(theme::font(9));
    Memo_Preview->setGeometry(kAreaLeft, kPreviewTop, kAreaWidth, kPreviewHeight);

    // Only creates and labels the button; LayOutButtonRow sets every button's geometry afterwards.
    auto addButton = [this](const char* name, MsgId text, TImButton::Look look) {
        auto* button = new TImButton(this, look);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(GetString(text));
        return button;
    };
    Btn_Open = addButton("Btn_Open", 2005_msg, TImButton::Look::Primary);
    Btn_Reply = addButton("Btn_Reply", 2006_msg, TImButton::Look::Secondary);
    Btn_Forward = addButton("Btn_Forward", 2007_msg, TImButton::Look::Secondary);
    Btn_Transfer = addButton("Btn_Transfer", 2009_msg, TImButton::Look::Secondary);
    Btn_Delete = addButton("Btn_Delete", 2010_msg, TImButton::Look::Secondary);
    Btn_SaveNumber = addButton("Btn_SaveNumber", 2011_msg, TImButton::Look::Secondary);
    LayOutButtonRow({Btn_Open, Btn_Reply, Btn_Forward, Btn_Transfer, Btn_Delete, Btn_SaveNumber}, kButtonTop,
                    kButtonHeight, kButtonGap);
    connect(Btn_Open, &QAbstractButton::clicked, this, &TFrmSmsList::OpenClick);
    connect(Btn_Reply, &QAbstractButton::clicked, this, &TFrmSmsList::ReplyClick);
    connect(Btn_Forward, &QAbstractButton::clicked, this, &TFrmSmsList::ForwardClick);
    connect(Btn_Transfer, &QAbstractButton::clicked, this, &TFrmSmsList::TransferClick);
    connect(Btn_Delete, &QAbstractButton::clicked, this, &TFrmSmsList::DeleteClick);
    connect(Btn_SaveNumber, &QAbstractButton::clicked, this, &TFrmSmsList::SaveNumberClick);

    // Below the navigation: the extras over the selected messages.
    const int extrasTop = NavBar()->y() + NavBar()->height() + 26;
    // The extras column starts 26 pixels below the navigation bar and has its width; Export sits
    // one button height plus 8 pixels lower.
    Btn_Conversation = new TImButton(this, TImButton::Look::Secondary);
    Btn_Conversation->setObjectName(QStringLiteral("Btn_Conversation"));
    Btn_Conversation->setText(GetString(2073_msg));
    Btn_Conversation->setGeometry(NavBar()->x(), extrasTop, SmsNavBar::kWidth, kButtonHeight);
    Btn_Export = new TImButton(this, TImButton::Look::Secondary);
    Btn_Export->setObjectName(QStringLiteral("Btn_Export"));
    Btn_Export->setText(GetString(2074_msg));
    Btn_Export->setGeometry(NavBar()->x(), extrasTop + kButtonHeight + 8, SmsNavBar::kWidth, kButtonHeight);
    connect(Btn_Conversation, &QAbstractButton::clicked, this, &TFrmSmsList::ConversationClick);
    connect(Btn_Export, &QAbstractButton::clicked, this, &TFrmSmsList::ExportClick);
}

void TFrmSmsList::ShowView(SmsView view)
{
    // Replaces the whole view, storage included, before reloading.
    m_view = view;
    RefreshList();
}

void TFrmSmsList::SelectBox(SmsBox box)
{
    // Only the box changes; the storage in use stays as it was.
    m_view.box = box;
    RefreshList();
    if (box == SmsBox::Inbox && m_area.Main())
        m_area.Main()->RefreshCounters();
}

void TFrmSmsList::SelectBoxByTitle(const QString& text)
{
    // Matches the text against strings 2002 and 2003; any other text does nothing.
    if (text == GetString(2002_msg))
        m_area.OpenBox(SmsBox::Outbox);
    else if (text == GetString(2003_msg))
        m_area.OpenBox(SmsBox::Drafts);
}

void TFrmSmsList::RefreshList()
{
    // The navigation bar is marked first, then the rows are loaded with the current search text
    // and sorted by time before they replace the model's rows.
    NavBar()->SetCurrent(m_view.box);
    std::vector<SmsRow> rows = LoadRows(m_area.Store(), m_view, Edit_Search->text());
    SortByTime(rows, true);
    m_model->SetRows(std::move(rows));
    if (m_area.Main())
        m_area.Main()->RefreshCounters();
    SetCaption(BoxCaption(m_view.box));
    // These run last so they read the selection of the new rows, not of the replaced ones.
    ApplyButtonRules();
    ShowPreview();
}

void TFrmSmsList::ShowPreview()
{
    const std::vector<int> rows = SelectedRows();
    // With no row or several rows selected, the preview is emptied.
    if (rows.size() != 1) {
        Memo_Preview->clear();
        return;
    }
    const SmsRecord& record = m_model->Record(rows.front());
    // An unreadable record shows string 2098 instead of its text.
    Memo_Preview->setPlainText(record.unreadable ? GetString(2098_msg) : FieldText(record.text));
}

void TFrmSmsList::DeviceStateChanged(DeviceState state)
{
    m_deviceState = state;
    // When the device is ready, or the list already shows the PC, only the buttons need updating.
    // Otherwise a SIM or modem view falls back to the PC storage and is reloaded.
    if (state == DeviceState::Ready || m_view.storage == SmsStorage::Pc) {
        ApplyButtonRules();
        return;
    }
    m_view.storage = SmsStorage::Pc;
    RefreshList();
}

void TFrmSmsList::ApplyButtonRules()
{
    const int selected = static_cast<int>(SelectedRows().size());
    // The rules are computed from the device state, the view and the number of selected rows.
    const SmsListButtons rules = ListButtons(m_deviceState, m_view, selected);
    // While the device is not ready, the view is held on the PC storage, whatever the selector
    // showed.
    if (m_deviceState != DeviceState::Ready)
        m_view.storage = SmsStorage::Pc;
    ComboBox_Storage->setEnabled(rules.storageSelector);
    // Syncs the selector with m_view.storage after a change made in code (ShowView, the device
    // fallback) by finding that storage's position in kSelectorStorages.
    const auto shown = std::find(std::begin(kSelectorStorages), std::end(kSelectorStorages), m_view.storage);
    ComboBox_Storage->setCurrentIndex(static_cast<int>(shown - std::begin(kSelectorStorages)));
    Btn_Open->setEnabled(rules.open);
    Btn_Reply->setEnabled(rules.reply);
    Btn_Forward->setEnabled(rules.forward);
    Btn_Transfer->setEnabled(rules.transfer);
    Btn_SaveNumber->setEnabled(rules.saveNumber);
    // With zero rows selected the button stays enabled; ConversationClick then reports the empty
    // selection through SingleSelection.
    Btn_Conversation->setEnabled(selected <= 1);
}

std::vector<int> TFrmSmsList::SelectedRows() const
{
    std::vector<int> rows;
    // Returns an empty list while the view or its selection model does not exist yet.
    if (!ListView_Sms || !ListView_Sms->selectionModel())
        return rows;
    for (const QModelIndex& index : ListView_Sms->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // Sorted ascending, so records and exports follow list order and not the order of clicks.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TFrmSmsList::SelectRows(const std::vector<int>& rows)
{
    ListView_Sms->clearSelection();
    QItemSelection selection;
    for (int row : rows)
        selection.select(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
    ListView_Sms->selectionModel()->select(selection, QItemSelectionModel::Select);
}

std::vector<SmsRecord> TFrmSmsList::SelectedRecords() const
{
    std::vector<SmsRecord> records;
    // Each record is copied out of the model, so the batch runs on values that later model changes
    // do not alter.
    for (int row : SelectedRows())
        records.push_back(m_model->Record(row));
    return records;
}

void TFrmSmsList::Inform(MsgId text, BoxKind kind)
{
    ShowMessageBox(m_area.Shell().mainWindow, GetString(text), kind);
}

const SmsRecord* TFrmSmsList::SingleSelection(MsgId tooMany)
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        Inform(2026_msg, BoxKind::Error);
        return nullptr;
    }
    if (rows.size() > 1) {
        Inform(tooMany, BoxKind::Error);
        return nullptr;
    }
    // This pointer points into the model's rows and stays valid only until those rows are
    // replaced.
    return &m_model->Record(rows.front());
}

void TFrmSmsList::OpenClick()
{
    const SmsRecord* selected = SingleSelection(2029_msg);
    if (!selected)
        return;
    // The record is copied before any store call, so the copy passed on is unaffected when
    // MarkRowRead changes the model's row.
    const SmsRecord record = *selected;
    const int row = SelectedRows().front();
    switch (static_cast<SmsBox>(record.box)) {
    case SmsBox::Inbox: {
        SmsRecord shown = record;
        // Only a record with stat 2 goes to the store. The row is updated and the shown copy set
        // to stat 1 only when the awaited MarkRead returns 0; on any other result the reader gets
        // the record unchanged.
        if (record.stat == 2) {
            SmsStoreAccess& store = m_area.Store();
            // The record is captured by value so the awaited call owns its own copy.
            if (SmsArea::Await([&store, record] { return store.MarkRead(record, true); }) == 0) {
                m_model->MarkRowRead(row);
                shown.stat = 1;
                if (m_area.Shell().clearNewSmsNotice)
                    m_area.Shell().clearNewSmsNotice();
            }
        }
        if (TFrmSmsRead* reader = m_area.Reader()) {
            reader->ShowMessageRecord(&shown);
            m_area.Show(reader);
        }
        break;
    }
    // Outbox and drafts messages open in the composer in Edit mode, which remembers the current
    // box as the one to return to.
    case SmsBox::Outbox:
    case SmsBox::Drafts:
        if (TFrmSmsEdit* composer = m_area.Composer()) {
            composer->SetMode(TFrmSmsEdit::Mode::Edit, &record, m_view.box);
            m_area.Show(composer);
        }
        break;
    // These boxes open nothing.
    case SmsBox::All:
    case SmsBox::Other:
        break;
    }
}

void TFrmSmsList::ReplyClick()
{
    if (const SmsRecord* record = SingleSelection(2030_msg); record && m_area.Composer()) {
        // The pointer into the model can be passed because SetMode keeps its own copy of the
        // record.
        m_area.Composer()->SetMode(TFrmSmsEdit::Mode::Reply, record, m_view.box);
        m_area.Show(m_area.Composer());
    }
}

void TFrmSmsList::ForwardClick()
{
    if (const SmsRecord* record = SingleSelection(2031_msg); record && m_area.Composer()) {
        m_area.Composer()->SetMode(TFrmSmsEdit::Mode::Forward, record, m_view.box);
        m_area.Show(m_area.Composer());
    }
}

void TFrmSmsList::SaveNumberClick()
{
    const SmsRecord* record = SingleSelection(2032_msg);
    if (record && m_area.Shell().saveNumber)
        m_area.Shell().saveNumber(std::string(record->number, strnlen(record->number, sizeof record->number)), nullptr);
}

void TFrmSmsList::DeleteClick()
{
    const std::vector<SmsRecord> records = SelectedRecords();
    if (records.empty()) {
        Inform(2026_msg, BoxKind::Error);
        return;
    }
    // Any answer other than kResultOk cancels the delete before the store is touched.
    if (AskMessageBox(m_area.Shell().mainWindow, GetString(2027_msg), BoxKind::YesNo) != TMessageBoxForm::kResultOk)
        return;
    // The flag given to the progress box is whether more than one record is processed.
    SmsProgress progress(m_area, 2059_msg, records.size() > 1);
    // The hooks are the progress box's cancel check, the area's Await, the shell's new-message
    // notice clearing and an empty fourth hook, so a delete sends no informational message boxes
    // of its own.
    SmsBatchHooks hooks{[&progress] { return progress.Cancelled(); }, SmsArea::Await, m_area.Shell().clearNewSmsNotice, {}};
    m_lastRun = DeleteMessages(m_area.Store(), records, hooks);
    progress.Close();
    // The list reloads only when the batch changed something, but the summary box is shown every
    // time, a cancelled run included.
    if (m_lastRun.changed)
        RefreshList();
    ShowMessageBox(m_area.Shell().mainWindow, SummaryText(2047_msg, m_lastRun), BoxKind::Information);
}

void TFrmSmsList::TransferClick()
{
    const std::vector<SmsRecord> records = SelectedRecords();
    if (records.empty()) {
        Inform(2026_msg, BoxKind::Error);
        return;
    }
    if (AskMessageBox(m_area.Shell().mainWindow, GetString(2028_msg), BoxKind::YesNo) != TMessageBoxForm::kResultOk)
        return;
    SmsProgress progress(m_area, 2058_msg, records.size() > 1);
    // Unlike the delete, the fourth hook shows each text the transfer reports as an information
    // box.
    SmsBatchHooks hooks{[&progress] { return progress.Cancelled(); }, SmsArea::Await, m_area.Shell().clearNewSmsNotice,
                        [this](MsgId text) { Inform(text, BoxKind::Information); }};
    m_lastRun = TransferMessages(m_area.Store(), records, hooks);
    progress.Close();
    if (m_lastRun.changed)
        RefreshList();
    ShowMessageBox(m_area.Shell().mainWindow, SummaryText(2048_msg, m_lastRun), BoxKind::Information);
}

void TFrmSmsList::ExportClick()
{
    QFileDialog dialog(m_area.Shell().mainWindow, GetString(2074_msg));
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(GetString(2075_msg));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(QStringLiteral("messages.txt"));
    // A cancelled dialog, or one that returns no file, ends the export without any message.
    if (GetDialogService().ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Only a write or commit failure in ExportTo shows error 2076.
    if (!ExportTo(dialog.selectedFiles().front()))
        Inform(2076_msg, BoxKind::Error);
}

bool TFrmSmsList::ExportTo(const QString& path)
{
    // With nothing selected, every row the model holds is exported, which is the current box and
    // storage after the search filter. An empty model writes an empty file.
    std::vector<SmsRecord> records = SelectedRecords();
    if (records.empty()) {
        for (const SmsRow& row : m_model->Rows())
            records.push_back(*row.record);
    }
    QString text;
    for (const SmsRecord& record : records)
        text += ExportLine(record) + QLatin1Char('\n');
    // Written beside the target and renamed over it at the end, so a failed export never
    // leaves half a file where the user's file was.
    QSaveFile file(path);
    // The file is opened in text mode, so each line ending is written in the platform's form; the
    // text is encoded as UTF-8.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

void TFrmSmsList::ConversationClick()
{
    const SmsRecord* record = SingleSelection(2029_msg);
    if (!record)
        return;
    // The number is bounded to its field the same way as in SaveNumberClick before the store's
    // conversation is looked up.
    const std::string number(record->number, strnlen(record->number, sizeof record->number));
    TFrmSmsConversation conversation(m_area.Shell().mainWindow, FieldText(record->number),
                                     FieldText(record->name), Conversation(m_area.Store(), number));
    // The dialog lives on the stack and runs modally, so the store is not read again while it is
    // open.
    GetDialogService().ExecModal(conversation);
}
