/*
 * Shows one SMS record on a read-only page: a card with number, name and time above the full text,
 * and a row of five buttons below. The page keeps its own copy of the record in m_record and the
 * last device state in m_deviceState. ShowRecord redraws every widget from those two, so each
 * entry point (ShowMessageRecord, SetShownName, DeviceStateChanged) updates them first and then
 * calls it. Reply and forward hand the copy to the area's composer. Delete and transfer run a
 * batch over the store under a progress window, then Finish shows the summary, empties the reader
 * and brings the list to the front.
 */
#include "sms/Ui_smsreadfrm.h"

#include "controls/TImButton.h"
#include "controls/TImPanel.h"
#include "controls/Theme.h"
#include "engine/FieldText.h"
#include "sms/SmsArea.h"
#include "sms/SmsProgress.h"
#include "sms/SmsReadRules.h"
#include "sms/SmsStoreAccess.h"
#include "sms/Ui_smseditfrm.h"
#include "sms/Ui_smslistfrm.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <cstring>

using controls::TImButton;
namespace theme = controls::theme;

namespace {

constexpr int kCardTop = 46;
constexpr int kFieldsHeight = 52;
constexpr int kButtonTop = 284;
constexpr int kButtonHeight = 30;
constexpr int kButtonGap = 6;

// Views the field up to its first NUL, and never more than size bytes, so a fixed-size field
// filled to the brim without a terminator is not read past its end. For example, a 20-byte field
// holding 13 characters and a NUL gives a 13-character view.
std::string_view Field(const char* field, std::size_t size)
{
    return {field, strnlen(field, size)};
}

} // namespace

TFrmSmsRead::TFrmSmsRead(QWidget* contentPanel, SmsArea& area)
    : SmsPage(contentPanel, area, QStringLiteral("TFrmSmsRead"))
{
    // The widgets must exist before ShowRecord, which sets their state and text.
    CreateControls();
    SetCaption(GetString(2019_msg));
    // At this point m_record is empty and the state is NoCard, so this clears the fields and
    // disables reply, forward and transfer.
    ShowRecord();
}

void TFrmSmsRead::CreateControls()
{
    auto* card = new controls::TImPanel(this);
    card->setGeometry(kAreaLeft, kCardTop, kAreaWidth, kFieldsHeight);
    card->SetFill(theme::surface);
    card->SetOutline(theme::border);
    card->SetCornerRadius(theme::cornerRadius);
    // Each field is a small muted heading at y 6 over a bold value label at y 22, both inside the
    // card. Only the value label is returned, and it is named so it can be found by object name.
    auto addField = [card](MsgId heading, int left, int width, const char* name) {
        auto* title = new QLabel(GetString(heading), card);
        title->setFont(theme::font(8));
        QPalette muted = title->palette();
        muted.setColor(QPalette::WindowText, theme::textMuted);
        title->setPalette(muted);
        title->setGeometry(left, 6, width, 16);
        auto* value = new QLabel(card);
        value->setObjectName(QString::fromLatin1(name));
        value->setFont(theme::font(10, true));
        value->setGeometry(left, 22, width, 24);
        return value;
    };
    // The time takes what "dd-MM-yyyy hh:mm:ss" needs in bold; number and name share the rest.
    const int timeWidth = 168;
    // The 12-pixel insets on both sides take 24 pixels. With a width of 600, (600 - 24 - 168) / 2
    // = 204, which puts the number at 12, the name at 216 and the time at 420, ending at 588.
    const int numberWidth = (kAreaWidth - 24 - timeWidth) / 2;
    Label_Number = addField(2014_msg, 12, numberWidth, "Label_Number");
    Label_Name = addField(2015_msg, 12 + numberWidth, numberWidth, "Label_Name");
    Label_Time = addField(7011_msg, 12 + 2 * numberWidth, timeWidth, "Label_Time");

    Memo_Text = new QPlainTextEdit(this);
    Memo_Text->setObjectName(QStringLiteral("Memo_Text"));
    Memo_Text->setReadOnly(true);
    Memo_Text->setFont(theme::font(10));
    const int memoTop = kCardTop + kFieldsHeight + 8;
    // The memo runs from 8 pixels below the card to 10 pixels above the buttons: memoTop = 46 + 52
    // + 8 = 106 and its height is 284 - 10 - 106 = 168.
    Memo_Text->setGeometry(kAreaLeft, memoTop, kAreaWidth, kButtonTop - 10 - memoTop);

    auto addButton = [this](const char* name, MsgId text, TImButton::Look look) {
        auto* button = new TImButton(this, look);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(GetString(text));
        return button;
    };
    Btn_Reply = addButton("Btn_Reply", 2006_msg, TImButton::Look::Primary);
    Btn_Forward = addButton("Btn_Forward", 2007_msg, TImButton::Look::Secondary);
    Btn_Transfer = addButton("Btn_Transfer", 2009_msg, TImButton::Look::Secondary);
    Btn_Delete = addButton("Btn_Delete", 2010_msg, TImButton::Look::Secondary);
    Btn_SaveNumber = addButton("Btn_SaveNumber", 2011_msg, TImButton::Look::Secondary);
    LayOutButtonRow({Btn_Reply, Btn_Forward, Btn_Transfer, Btn_Delete, Btn_SaveNumber}, kButtonTop, kButtonHeight,
                    kButtonGap);
    connect(Btn_Reply, &QAbstractButton::clicked, this, &TFrmSmsRead::ReplyClick);
    connect(Btn_Forward, &QAbstractButton::clicked, this, &TFrmSmsRead::ForwardClick);
    connect(Btn_Transfer, &QAbstractButton::clicked, this, &TFrmSmsRead::TransferClick);
    connect(Btn_Delete, &QAbstractButton::clicked, this, &TFrmSmsRead::DeleteClick);
    connect(Btn_SaveNumber, &QAbstractButton::clicked, this, &TFrmSmsRead::SaveNumberClick);
}

void TFrmSmsRead::ShowMessageRecord(const SmsRecord* record)
{
    // Keeps a copy, so the shown message no longer depends on the caller's record.
    if (record)
        m_record = *record;
    else
        m_record.reset();
    ShowRecord();
}

void TFrmSmsRead::SetShownName(const QString& name)
{
    if (!m_record)
        return;
    const QByteArray bytes = name.toUtf8();
    // Zero-fills the whole field first so no tail of a longer earlier name survives, then copies
    // the UTF-8 bytes, at most 128 of them.
    std::memset(m_record->name, 0, sizeof m_record->name);
    std::memcpy(m_record->name, bytes.constData(), std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), 128));
    ShowRecord();
}

void TFrmSmsRead::DeviceStateChanged(DeviceState state)
{
    m_deviceState = state;
    // Leaving Ready closes a message not kept in the PC store. A PC-stored message stays shown,
    // and ShowRecord disables the device-bound buttons.
    if (state != DeviceState::Ready && m_record && m_record->storage != TBL_sms::PcStorage) {
        CloseReader();
        return;
    }
    ShowRecord();
}

void TFrmSmsRead::ShowRecord()
{
    // Reply, forward and transfer need a ready device. Delete is enabled in every state, and
    // SaveNumber is not touched here.
    const bool ready = m_deviceState == DeviceState::Ready;
    Btn_Reply->setEnabled(ready);
    Btn_Forward->setEnabled(ready);
    Btn_Transfer->setEnabled(ready);
    Btn_Delete->setEnabled(true);
    // Without a record the buttons keep the state just set; each handler checks m_record itself.
    if (!m_record) {
        for (QLabel* label : {Label_Number, Label_Name, Label_Time}) {
            label->clear();
            label->setToolTip({});
        }
        Memo_Text->clear();
        return;
    }
    const SmsRecord& r = *m_record;
    // The label shows the shortened form, while the tooltip carries the full field.
    Label_Number->setText(QString::fromStdString(ShortNumber(Field(r.number, sizeof r.number))));
    Label_Number->setToolTip(FieldText(r.number));
    Label_Name->setText(QString::fromStdString(ShortName(Field(r.name, sizeof r.name))));
    Label_Name->setToolTip(FieldText(r.name));
    Label_Time->setText(FieldText(r.timeStamp));
    Label_Time->setToolTip(FieldText(r.timeStamp));
    // An unreadable record shows a fixed notice in place of its text.
    Memo_Text->setPlainText(r.unreadable ? GetString(2098_msg) : FieldText(r.text));
}

void TFrmSmsRead::CloseReader()
{
    // The record is cleared and the widgets emptied before hiding, so a later show starts blank.
    m_record.reset();
    ShowRecord();
    hide();
}

void TFrmSmsRead::ReplyClick()
{
    if (m_record && m_area.Composer()) {
        // The composer gets a pointer into the reader's own copy, always tagged as an inbox
        // message.
        m_area.Composer()->SetMode(TFrmSmsEdit::Mode::Reply, &*m_record, SmsBox::Inbox);
        m_area.Show(m_area.Composer());
    }
}

void TFrmSmsRead::ForwardClick()
{
    if (m_record && m_area.Composer()) {
        m_area.Composer()->SetMode(TFrmSmsEdit::Mode::Forward, &*m_record, SmsBox::Inbox);
        m_area.Show(m_area.Composer());
    }
}

void TFrmSmsRead::SaveNumberClick()
{
    // A missing record or an empty number gives an error box and nothing is saved.
    if (!m_record || m_record->number[0] == 0) {
        ShowMessageBox(m_area.Shell().mainWindow, GetString(2026_msg), BoxKind::Error);
        return;
    }
    // The hook may be unset. The reader passes itself only when the record has no name yet,
    // otherwise null; SetShownName is how a saved name comes back.
    if (m_area.Shell().saveNumber)
        m_area.Shell().saveNumber(std::string(Field(m_record->number, sizeof m_record->number)),
                                  m_record->name[0] == 0 ? this : nullptr);
}

void TFrmSmsRead::DeleteClick()
{
    if (!m_record)
        return;
    // Any answer but OK cancels.
    if (AskMessageBox(m_area.Shell().mainWindow, GetString(2027_msg), BoxKind::YesNo) != TMessageBoxForm::kResultOk)
        return;
    SmsProgress progress(m_area, 2059_msg, false);
    // The batch covers this one record. Only the second hook, SmsArea::Await, is set, and the
    // result goes to m_lastRun for Finish and LastRun.
    m_lastRun = DeleteMessages(m_area.Store(), {*m_record}, {{}, SmsArea::Await, {}, {}});
    // The progress window closes before the summary box appears.
    progress.Close();
    Finish(2047_msg);
}

void TFrmSmsRead::TransferClick()
{
    if (!m_record)
        return;
    if (AskMessageBox(m_area.Shell().mainWindow, GetString(2028_msg), BoxKind::YesNo) != TMessageBoxForm::kResultOk)
        return;
    SmsProgress progress(m_area, 2058_msg, false);
    // The fourth hook shows each text the transfer reports as an information box.
    SmsBatchHooks hooks{{}, SmsArea::Await, {}, [this](MsgId text) {
                            ShowMessageBox(m_area.Shell().mainWindow, GetString(text), BoxKind::Information);
                        }};
    m_lastRun = TransferMessages(m_area.Store(), {*m_record}, hooks, true);
    progress.Close();
    Finish(2048_msg);
}

void TFrmSmsRead::Finish(MsgId title)
{
    // The order is summary box, then empty and hide the reader, then refresh and show the list
    // when the area has one.
    ShowMessageBox(m_area.Shell().mainWindow, SummaryText(title, m_lastRun), BoxKind::Information);
    CloseReader();
    if (TFrmSmsList* list = m_area.List()) {
        list->RefreshList();
        m_area.Show(list);
    }
}
