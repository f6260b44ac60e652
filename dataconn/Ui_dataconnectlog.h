#pragma once

#include "dataconn/DataLogBook.h"
#include "dataconn/TrafficLimit.h"

#include <QWidget>

class QDateEdit;
class QLabel;
class QTreeWidget;
namespace controls {
class TImButton;
}

// The connection log page: the live figures of the current connection, the clean-up of
// entries older than three months, and the traffic of the stored connections in a date range
// with a total row. The entries live in the engine's connection-log list.
class TDataLogForm : public QWidget {
    Q_OBJECT

public:
    explicit TDataLogForm(QWidget* contentPanel);

    // Stores a finished connection; false when it lasted 0 seconds or the store refused it.
    bool AppendConnection(const PendingConnection& connection);
    void ShowLive(const QString& duration, double receivedKB, double sentKB, double receiveRate, double sendRate);
    void StopLive();
    // Removes old entries (as of today) and shows the page in place of the Internet page.
    void Open();
    // Removes the entries that started before three months before today; returns how many.
    int RemoveOldEntries(const QDate& today);
    // StatButton: fills the list with the range's connections and the total row.
    void StatButtonClick();
    // Shows the billing month's traffic against the allowance (nothing without one).
    void SetTrafficLimit(const TrafficLimitSettings& limit);
    // The allowance button: edits the allowance and, when accepted, shows and announces it.
    void EditTrafficLimit();
    // Sent plus received of the logged connections that started on or after from.
    static std::uint64_t LoggedBytesSince(const QDate& from);
    QLabel* lbl_month() const { return m_month; }

    QDateEdit* dtpFrom() const { return m_from; }
    QDateEdit* dtpTo() const { return m_to; }
    QTreeWidget* ListViewDataLog() const { return m_list; }
    const StatisticsTable& Table() const { return m_table; }
    QLabel* lbl_Fromto() const { return m_fromTo; }
    controls::TImButton* TrafficLimitButton() const { return m_limitButton; }

signals:
    void TrafficLimitChanged(const TrafficLimitSettings& limit);

private:
    void FillTexts();
    QString RangeText() const;
    void ShowMonth(double liveKB = 0);

    StatisticsTable m_table;
    QTreeWidget* m_list = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    controls::TImButton* m_statButton = nullptr;
    controls::TImButton* m_limitButton = nullptr;
    QLabel* m_fromTo = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_stx = nullptr;
    QLabel* m_srx = nullptr;
    QLabel* m_tx = nullptr;
    QLabel* m_rx = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_month = nullptr;
    TrafficLimitSettings m_limit;
};
