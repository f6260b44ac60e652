#pragma once

#include "sms/SmsBatch.h"
#include "sms/SmsPage.h"
#include "sms/SmsView.h"
#include "ui_common/BoxKind.h"
#include "ui_common/DeviceStateListener.h"

#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class SmsTableModel;

namespace controls {
class TImButton;
}

// The SMS list: the messages of one box of one storage (PC or SIM), newest first, with a
// search over number, name and text; opens, answers, forwards, deletes and moves messages
// between the PC and the SIM, saves a number to the contacts, exports messages to a text file
// and shows the conversation with one number.
class TFrmSmsList : public SmsPage, public DeviceStateListener {
    Q_OBJECT

public:
    TFrmSmsList(QWidget* contentPanel, SmsArea& area);

    // Sets the view, refreshes and shows its caption (the new-message icon).
    void ShowView(SmsView view);
    // Refills the rows of the current view.
    void RefreshList();
    SmsView CurrentView() const { return m_view; }
    // Opens a box of the current storage.
    void SelectBox(SmsBox box);
    // Opens the outbox or the drafts when text names them.
    void SelectBoxByTitle(const QString& text);
    void DeviceStateChanged(DeviceState state) override;

    // The buttons' actions.
    void OpenClick();
    void ReplyClick();
    void ForwardClick();
    void DeleteClick();
    void TransferClick();
    void SaveNumberClick();
    void ExportClick();
    void ConversationClick();
    // Writes the selected messages (every row when none is selected) to path, one a line.
    bool ExportTo(const QString& path);

    SmsTableModel& Model() const { return *m_model; }
    // Selects rows (by row number), replacing the selection.
    void SelectRows(const std::vector<int>& rows);
    // The summary of the last delete or transfer.
    const SmsBatchSummary& LastRun() const { return m_lastRun; }

    QComboBox* ComboBox_Storage = nullptr;
    QLineEdit* Edit_Search = nullptr;
    QTableView* ListView_Sms = nullptr;
    QPlainTextEdit* Memo_Preview = nullptr;
    controls::TImButton* Btn_Open = nullptr;
    controls::TImButton* Btn_Reply = nullptr;
    controls::TImButton* Btn_Forward = nullptr;
    controls::TImButton* Btn_Transfer = nullptr;
    controls::TImButton* Btn_Delete = nullptr;
    controls::TImButton* Btn_SaveNumber = nullptr;
    controls::TImButton* Btn_Conversation = nullptr;
    controls::TImButton* Btn_Export = nullptr;

private:
    void CreateControls();
    void ApplyButtonRules();
    // The text of the one message selected under the list.
    void ShowPreview();
    // The selected rows' messages in list order.
    std::vector<SmsRecord> SelectedRecords() const;
    std::vector<int> SelectedRows() const;
    // The one selected message, or none after telling the user why (nothing selected: 2026,
    // several: tooMany).
    const SmsRecord* SingleSelection(MsgId tooMany);
    void Inform(MsgId text, BoxKind kind);

    SmsView m_view;
    DeviceState m_deviceState = DeviceState::NoCard;
    SmsTableModel* m_model = nullptr;
    SmsBatchSummary m_lastRun;
};
