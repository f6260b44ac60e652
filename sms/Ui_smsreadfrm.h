#pragma once

#include "engine/sms/SmsRecord.h"
#include "sms/SmsBatch.h"
#include "sms/SmsPage.h"
#include "ui_common/DeviceStateListener.h"

#include <optional>

class QLabel;
class QPlainTextEdit;

namespace controls {
class TImButton;
}

// The reader: one message with its number, contact name and time and its whole text; answers,
// forwards, moves it between the PC and the SIM, deletes it and saves its number.
class TFrmSmsRead : public SmsPage, public DeviceStateListener {
    Q_OBJECT

public:
    TFrmSmsRead(QWidget* contentPanel, SmsArea& area);

    // Keeps a copy of record (time stamp in the list's form) and shows it; nullptr empties it.
    void ShowMessageRecord(const SmsRecord* record);
    // The contacts window saved the number under name.
    void SetShownName(const QString& name);
    void DeviceStateChanged(DeviceState state) override;
    const SmsRecord* Record() const { return m_record ? &*m_record : nullptr; }

    void ReplyClick();
    void ForwardClick();
    void DeleteClick();
    void TransferClick();
    void SaveNumberClick();
    // Forgets the message and hides the reader.
    void CloseReader();
    const SmsBatchSummary& LastRun() const { return m_lastRun; }

    QLabel* Label_Number = nullptr;
    QLabel* Label_Name = nullptr;
    QLabel* Label_Time = nullptr;
    QPlainTextEdit* Memo_Text = nullptr;
    controls::TImButton* Btn_Reply = nullptr;
    controls::TImButton* Btn_Forward = nullptr;
    controls::TImButton* Btn_Transfer = nullptr;
    controls::TImButton* Btn_Delete = nullptr;
    controls::TImButton* Btn_SaveNumber = nullptr;

private:
    void CreateControls();
    void ShowRecord();
    // After a delete or transfer: the summary, then the list in front.
    void Finish(MsgId title);

    std::optional<SmsRecord> m_record;
    DeviceState m_deviceState = DeviceState::NoCard;
    SmsBatchSummary m_lastRun;
};
