#pragma once

#include "engine/callrecords/CallEntry.h"
#include "voice/CallRecordRules.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace controls {
class TImButton;
} // namespace controls

// What the call records need of the main window and the windows beside them.
struct CallRecordsShell {
    // Shows this window in the content panel with its title.
    std::function<void()> showPage;
    std::function<void()> clearMissedCallNotice;
    std::function<void(const QString& number)> dialNumber;
    // The SMS composer with a recipients text.
    std::function<void(const QString& recipients)> openComposer;
    // The contact editor for a new contact with the number.
    std::function<void(const std::string& number)> saveNumber;
    // The contact name of a number, empty when none.
    std::function<QString(const QString& number)> nameOf;
};

// Owns the call records window: the missed, received and dialled calls one list at a time,
// sorted by a column, with call back, SMS, save number, delete and clear. Every finished call
// comes in through AddCallEntry.
class TCrForm : public QWidget {
    Q_OBJECT

public:
    // Columns of the list: 0 hidden, then name, number, date and time, duration.
    enum Column { Hidden = 0, Name = 1, Number = 2, Date = 3, Duration = 4 };

    TCrForm(QWidget* parent, CallRecordStore& store);

    void SetShell(CallRecordsShell shell) { m_shell = std::move(shell); }

    // Stores a finished call; the list shown takes its row.
    void AddCallEntry(CallEntry::List type, const QDateTime& start, const std::string& number);
    // Shows the window on a list (missed, received, dialled).
    void ShowList(CallEntry::List type);
    CallEntry::List CurrentType() const { return m_currentType; }
    // The entries of the rows, in the order shown.
    std::vector<CallEntry> Rows() const;
    void SelectRows(const std::vector<int>& rows);

    void CRMissedClick() { ShowList(CallEntry::Missed); }
    void CRReceivedClick() { ShowList(CallEntry::Received); }
    void CRDialledClick() { ShowList(CallEntry::Dialled); }
    void CRDiallingClick();
    void CRNewMsgClick();
    void CRSaveNumberClick();
    void CRDeleteClick();
    void CRClearClick();
    void LvCallRecordColumnClick(int column);

    controls::TImButton* CRMissed = nullptr;
    controls::TImButton* CRReceived = nullptr;
    controls::TImButton* CRDialled = nullptr;
    controls::TImButton* CRDialling = nullptr;
    controls::TImButton* CRNewMsg = nullptr;
    controls::TImButton* CRSaveNumber = nullptr;
    controls::TImButton* CRDelete = nullptr;
    controls::TImButton* CRClear = nullptr;
    QLabel* TitleLabel = nullptr;
    QLabel* RecordSaved = nullptr;
    QTreeWidget* LvCallRecord = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void FillList();
    void AddRow(const CallEntry& entry);
    void SortRows();
    void RefreshCounter();
    void UpdateButtons();
    std::vector<QTreeWidgetItem*> SelectedItems() const;
    static CallEntry EntryOf(const QTreeWidgetItem* item);

    CallRecordStore& m_store;
    CallRecordsShell m_shell;
    CallEntry::List m_currentType = CallEntry::Missed;
    callrecords::Sort m_sort;
};
