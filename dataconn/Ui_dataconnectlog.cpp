/*
 * Runs the connection-log page: live figures pushed in by ShowLive and reset by StopLive, a line
 * with this billing month's usage when an allowance is set, and one row per logged connection in a
 * chosen date range. Every listing and sum reads a fresh copy of the stored log entries through
 * allEntries. AppendConnection stores finished connections. Open prunes old entries before showing
 * the page over its siblings. The allowance button runs the dialog and emits TrafficLimitChanged
 * with the accepted settings.
 */
#include "dataconn/Ui_dataconnectlog.h"

#include "controls/TImButton.h"
#include "dataconn/ContentPage.h"
#include "dataconn/TrafficLimitDialog.h"
#include "ui_common/DialogService.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

namespace {

QString kb(double bytes)
{
    // Rounds to whole KB; for example, 3072 bytes gives "3".
    return QString::asprintf("%.0f", bytes / 1024);
}

QString dayText(const QDate& d)
{
    // Unpadded day.month.year, in the same order as the date pickers' d.M.yyyy format.
    return QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year());
}

std::vector<ConnectionLogEntry> allEntries()
{
    std::vector<ConnectionLogEntry> entries;
    // The entries are copied out, so the caller works on a snapshot outside the enumeration
    // callback.
    TBL_Cr::ForEachLogEntry([&](const ConnectionLogEntry& e) { entries.push_back(e); });
    return entries;
}

// A row that sorts by the number in its column where the column holds one.
class LogRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // Compares the current sort column's text, ignoring case. A row not yet in a tree compares
        // column 0.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

TDataLogForm::TDataLogForm(QWidget* contentPanel) : QWidget(contentPanel)
{
    setObjectName(QStringLiteral("TDataLogForm"));
    PlaceOnContentPanel(this, contentPanel);
    auto makeLabel = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    m_time = makeLabel("lbl_time");
    m_stx = makeLabel("lbl_stx");
    m_srx = makeLabel("lbl_srx");
    m_tx = makeLabel("lbl_tx");
    m_rx = makeLabel("lbl_rx");
    m_total = makeLabel("lbl_total");
    m_fromTo = makeLabel("lbl_Fromto");
    m_month = makeLabel("lbl_month");
    m_month->setStyleSheet(QStringLiteral("color: #2b5c8a; font-weight: 600;"));
    m_month->hide();
    m_from = new QDateEdit(this);
    m_from->setObjectName(QStringLiteral("dtpFrom"));
    m_to = new QDateEdit(this);
    m_to->setObjectName(QStringLiteral("dtpTo"));
    for (QDateEdit* d : {m_from, m_to}) {
        d->setDisplayFormat(QStringLiteral("d.M.yyyy"));
        d->setCalendarPopup(true);
    }
    m_statButton = new controls::TImButton(this, controls::TImButton::Look::Primary);
    m_statButton->setObjectName(QStringLiteral("StatButton"));
    connect(m_statButton, &QAbstractButton::clicked, this, [this] { StatButtonClick(); });
    m_limitButton = new controls::TImButton(this);
    m_limitButton->setObjectName(QStringLiteral("TrafficLimitButton"));
    connect(m_limitButton, &QAbstractButton::clicked, this, [this] { EditTrafficLimit(); });
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListViewDataLog"));
    m_list->setColumnCount(5);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column 0 is always empty and hidden, so the visible data starts at column 1.
    m_list->setColumnHidden(0, true);
    m_list->setSortingEnabled(true);
    m_list->header()->setSectionResizeMode(QHeaderView::Stretch);

    auto* live = new QGridLayout;
    const MsgId captions[] = {6069_msg, 6070_msg, 6071_msg, 6072_msg, 6073_msg, 6058_msg};
    QLabel* values[] = {m_tx, m_rx, m_stx, m_srx, m_time, m_total};
    for (int i = 0; i < 6; ++i) {
        auto* caption = new QLabel(GetString(captions[i]) + QStringLiteral(":"), this);
        caption->setStyleSheet(QStringLiteral("color: #5f6b7a;"));
        values[i]->setStyleSheet(QStringLiteral("font-weight: 600;"));
        // Captions and values fill four rows of three columns. For example, i = 4 puts its caption
        // at row 2, column 1 and its value at row 3, column 1.
        live->addWidget(caption, i / 3 * 2, i % 3);
        live->addWidget(values[i], i / 3 * 2 + 1, i % 3);
    }
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(GetString(6059_msg), this));
    range->addWidget(m_from);
    range->addWidget(new QLabel(GetString(6060_msg), this));
    range->addWidget(m_to);
    range->addStretch();
    range->addWidget(m_statButton);
    range->addWidget(m_limitButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addLayout(live);
    layout->addWidget(m_month);
    layout->addLayout(range);
    layout->addWidget(m_fromTo);
    layout->addWidget(m_list, 1);
    // Sets the texts, today's dates and the zeroed live figures once all widgets exist.
    FillTexts();
}

void TDataLogForm::FillTexts()
{
    m_list->setHeaderLabels({QString(), GetString(6039_msg), GetString(6036_msg), GetString(6037_msg), GetString(6038_msg)});
    m_statButton->setText(GetString(6055_msg));
    m_limitButton->setText(GetString(6132_msg));
    // Every call, including each Open, resets both dates to today.
    m_from->setDate(QDate::currentDate());
    m_to->setDate(QDate::currentDate());
    m_fromTo->setText(RangeText());
    StopLive();
}

QString TDataLogForm::RangeText() const
{
    return GetString(6065_msg) + dayText(m_from->date()) + GetString(6066_msg) + dayText(m_to->date());
}

bool TDataLogForm::AppendConnection(const PendingConnection& connection)
{
    // A connection with zero duration is not logged, and the method returns false.
    if (connection.durationSeconds == 0)
        return false;
    // Success means the low 16 bits of the save result are zero.
    return (TBL_Cr::SaveLogEntry(BuildLogEntry(connection)) & 0xffff) == 0;
}

void TDataLogForm::ShowLive(const QString& duration, double receivedKB, double sentKB, double receiveRate, double sendRate)
{
    m_time->setText(duration);
    m_stx->setText(QString::asprintf("%.0f ", sendRate) + GetString(6053_msg).trimmed());
    m_srx->setText(QString::asprintf("%.0f ", receiveRate) + GetString(6053_msg).trimmed());
    m_tx->setText(QString::asprintf("%.0f ", sentKB) + GetString(6004_msg).trimmed());
    m_rx->setText(QString::asprintf("%.0f ", receivedKB) + GetString(6004_msg).trimmed());
    // The total is sent plus received, in the same unit as the two figures before it.
    m_total->setText(QString::asprintf("%.0f ", sentKB + receivedKB) + GetString(6004_msg).trimmed());
}

void TDataLogForm::StopLive()
{
    for (QLabel* l : {m_time, m_stx, m_srx, m_tx, m_rx, m_total})
        l->setText(QStringLiteral("0"));
    // Also refreshes the month line from the stored log.
    ShowMonth();
}

void TDataLogForm::SetTrafficLimit(const TrafficLimitSettings& limit)
{
    // Kept both as the dialog's starting values and for the month line.
    m_limit = limit;
    ShowMonth();
}

void TDataLogForm::EditTrafficLimit()
{
    TTrafficLimitDialog dialog(m_limit, window());
    // A cancelled dialog changes nothing and emits nothing.
    if (GetDialogService().ExecModal(dialog) != QDialog::Accepted)
        return;
    SetTrafficLimit(dialog.Settings());
    emit TrafficLimitChanged(m_limit);
}

std::uint64_t TDataLogForm::LoggedBytesSince(const QDate& from)
{
    double bytes = 0;
    for (const ConnectionLogEntry& e : allEntries())
        if (e.start.date() >= from)
            bytes += e.bytesSent + e.bytesReceived;
    return std::uint64_t(bytes);
}

void TDataLogForm::ShowMonth(double liveKB)
{
    m_month->setVisible(m_limit.Enabled());
    if (!m_limit.Enabled())
        return;
    const QDate start = BillingPeriodStart(QDate::currentDate(), m_limit.billingDay);
    // Example: 3221225472 logged bytes and no live KB give 3145728 KB, shown as 3072 MB next to
    // the stored limit in MB.
    const double usedMB = (double(LoggedBytesSince(start)) / 1024 + liveKB) / 1024;
    m_month->setText(GetString(6122_msg) + dayText(start) + QStringLiteral(": ")
                     + QString::asprintf("%.0f MB", usedMB) + GetString(6123_msg)
                     + QStringLiteral("%1 MB").arg(m_limit.limitMB));
}

int TDataLogForm::RemoveOldEntries(const QDate& today)
{
    const QDate cutOff = LogCutOffDate(today);
    int removed = 0;
    const std::vector<ConnectionLogEntry> entries = allEntries();
    // The snapshot is walked from its end. Only deletions whose result has zero low 16 bits are
    // counted.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->start.date() < cutOff && (TBL_Cr::DeleteEntry(it->entryIndex) & 0xffff) == 0)
            ++removed;
    }
    return removed;
}

void TDataLogForm::Open()
{
    // Reopening the page resets the texts and dates first, then drops entries older than
    // LogCutOffDate of today.
    FillTexts();
    RemoveOldEntries(QDate::currentDate());
    if (QWidget* panel = parentWidget()) {
        // Every other widget child of the panel is hidden, so this page is the only one shown.
        for (QObject* child : panel->children())
            if (auto* page = qobject_cast<QWidget*>(child); page && page != this)
                page->hide();
    }
    show();
    raise();
}

void TDataLogForm::StatButtonClick()
{
    const QDate from = m_from->date();
    const QDate to = m_to->date();
    // A range that ends before it starts is rejected with a message box, and the list is left as
    // it was.
    if (to < from) {
        AskMessageBox(window(), GetString(6056_msg), BoxKind::Error);
        return;
    }
    m_fromTo->setText(RangeText());
    // Sorting is off while the list fills, so rows keep the table's order and the total row goes
    // in last.
    m_list->setSortingEnabled(false);
    m_list->clear();
    m_list->setHeaderLabels({QString(), GetString(6074_msg), GetString(6075_msg), GetString(6076_msg), GetString(6077_msg)});
    m_table.Clear();
    for (const ConnectionLogEntry& e : allEntries()) {
        const QDate day = e.start.date();
        // Both ends of the range are inclusive, compared against each entry's start date.
        if (day >= from && day <= to)
            m_table.Append({day, e.bytesSent, e.bytesReceived, e.ipAddress});
    }
    QList<QTreeWidgetItem*> rows;
    // The extra slot is for the total row.
    rows.reserve(qsizetype(m_table.Rows().size()) + 1);
    for (const StatisticsTable::Row& r : m_table.Rows()) {
        rows.append(new LogRow(QStringList{QString(), dayText(r.date) + QStringLiteral("(%1)").arg(r.ipAddress),
                                           kb(r.sent), kb(r.received), kb(r.sent + r.received)}));
    }
    const double sent = m_table.TotalSent();
    const double received = m_table.TotalReceived();
    // The total row is a plain item, not a LogRow, and its columns 1 to 4 are bold.
    auto* total = new QTreeWidgetItem(QStringList{QString(), GetString(6057_msg), kb(sent), kb(received), kb(sent + received)});
    QFont bold = total->font(1);
    bold.setBold(true);
    for (int c = 1; c < 5; ++c)
        total->setFont(c, bold);
    rows.append(total);
    m_list->addTopLevelItems(rows);
}
