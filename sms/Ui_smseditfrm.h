#pragma once

#include "engine/sms/SmsRecord.h"
#include "sms/SmsBatch.h"
#include "sms/SmsComposeRules.h"
#include "sms/SmsPage.h"
#include "sms/SmsView.h"
#include "ui_common/BoxKind.h"
#include "ui_common/DeviceStateListener.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace controls {
class TImButton;
}

// The composer: a message written, addressed to one or more recipients, counted as it is
// typed, sent (a PC outbox copy for each recipient reached, a PC draft for each one missed)
// or saved as drafts.
class TFrmSmsEdit : public SmsPage, public DeviceStateListener {
    Q_OBJECT

public:
    enum class Mode { New = 1, Edit = 2, Reply = 3, Forward = 4 };
    static constexpr int kMaxRecipientText = 20000;

    TFrmSmsEdit(QWidget* contentPanel, SmsArea& area);

    // Keeps a copy of record (none frees the held one), stores the mode and fills the fields.
    // from: the box of the list the composer was opened from, where it returns.
    void SetMode(Mode mode, const SmsRecord* record, SmsBox from = SmsBox::All);
    // A new message to recipients, shown (the contacts window and the call records).
    void OpenComposerFor(const QString& recipients, bool fromContacts = false);
    void DeviceStateChanged(DeviceState state) override;

    Mode CurrentMode() const { return m_mode; }
    // Whether a message being written would be lost by starting a new one.
    bool HoldsUnfinishedMessage() const;
    const SmsRecord* Record() const { return m_record ? &*m_record : nullptr; }
    int PartCount() const { return m_count.parts; }
    const SmsTextCount& TextCount() const { return m_count; }

    // Counts the text, cutting it to the most it may hold.
    void CountText();
    // Cuts the recipient field; tells the user when it holds more than 200 entries.
    void RecipientsChanged();
    void SendClick();
    void SaveClick();
    void CancelClick();
    void PickerClick();
    // Sets mode new without a record and hides the composer.
    void CloseComposer();
    const SmsBatchSummary& LastRun() const { return m_lastRun; }

    QLineEdit* Edit_Recipients = nullptr;
    QPlainTextEdit* Memo_Text = nullptr;
    QLabel* Label_Counter = nullptr;
    controls::TImButton* Btn_Picker = nullptr;
    controls::TImButton* Btn_Send = nullptr;
    controls::TImButton* Btn_Save = nullptr;
    controls::TImButton* Btn_Cancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void FillFields();
    // Shows a single-button box unless the same one is open already.
    void WarnOnce(MsgId text, bool& open);
    void Inform(const QString& text, BoxKind kind);
    // The recipients for send or save; false after telling the user what is wrong.
    bool Recipients(std::vector<std::string>& out);
    // Where the user returns: the list's box the composer came from, else the start page.
    void ReturnToList(bool refresh);

    Mode m_mode = Mode::New;
    std::optional<SmsRecord> m_record;
    SmsBox m_from = SmsBox::All;
    bool m_fromContacts = false;
    DeviceState m_deviceState = DeviceState::NoCard;
    SmsTextCount m_count;
    bool m_counting = false;
    bool m_tooLongOpen = false;
    bool m_fullOpen = false;
    bool m_tooManyShown = false;
    SmsBatchSummary m_lastRun;
};
