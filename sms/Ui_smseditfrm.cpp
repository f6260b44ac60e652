/*
 * Implements the SMS composer page used for new messages, replies, forwards and editing a stored
 * message. SetMode or OpenComposerFor picks the mode and source record, and FillFields loads the
 * fields for that mode. CountText keeps the counter current and trims text over the limit, while
 * an event filter on the memo asks GuardKey whether each key may go through. Send checks the
 * recipients, text and numbers, confirms the part count and runs SendToRecipients under a progress
 * window. Save stores a PC draft for each recipient, and CloseComposer clears everything before
 * ReturnToList, Save or Cancel picks the page shown next.
 */
#include "sms/Ui_smseditfrm.h"

#include "controls/TImButton.h"
#include "controls/Theme.h"
#include "engine/FieldText.h"
#include "engine/sms/TBL_sms.h"
#include "platform/MessagePump.h"
#include "sms/SmsArea.h"
#include "sms/SmsNavBar.h"
#include "sms/SmsProgress.h"
#include "sms/SmsSendRun.h"
#include "sms/SmsStoreAccess.h"
#include "sms/Ui_smslistfrm.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

using controls::TImButton;
namespace theme = controls::theme;

namespace {

constexpr int kFieldTop = 46;
constexpr int kFieldHeight = 28;
constexpr int kLabelWidth = 40;
constexpr int kPickerWidth = 36;
constexpr int kTextTop = 84;
constexpr int kCounterTop = 252;
constexpr int kButtonTop = 284;
constexpr int kButtonHeight = 30;
constexpr int kButtonWidth = 96;
// Drafts are stored with this stat, and IsPcDraft needs it together with PcStorage.
constexpr std::uint8_t kDraftStat = 4;

bool IsPcDraft(const SmsRecord& record)
{
    return record.stat == kDraftStat && record.storage == TBL_sms::PcStorage;
}

} // namespace

TFrmSmsEdit::TFrmSmsEdit(QWidget* contentPanel, SmsArea& area)
    : SmsPage(contentPanel, area, QStringLiteral("TFrmSmsEdit"))
{
    CreateControls();
    SetCaption(GetString(2004_msg));
    // The navigation bar's write button is disabled and hidden on this page.
    NavBar()->WriteButton()->setEnabled(false);
    NavBar()->WriteButton()->hide();
    FillFields();
}

void TFrmSmsEdit::CreateControls()
{
    auto* to = new QLabel(GetString(2017_msg), this);
    to->setFont(theme::font(10));
    to->setGeometry(kAreaLeft, kFieldTop, kLabelWidth, kFieldHeight);
    Edit_Recipients = new QLineEdit(this);
    Edit_Recipients->setObjectName(QStringLiteral("Edit_Recipients"));
    Edit_Recipients->setMaxLength(kMaxRecipientText);
    // The recipient field fills the space between the label and the picker button: kAreaWidth - 40
    // - 36 - 6, leaving a 6 px gap before the picker.
    Edit_Recipients->setGeometry(kAreaLeft + kLabelWidth, kFieldTop, kAreaWidth - kLabelWidth - kPickerWidth - 6, kFieldHeight);
    connect(Edit_Recipients, &QLineEdit::textChanged, this, &TFrmSmsEdit::RecipientsChanged);
    Btn_Picker = new TImButton(this, TImButton::Look::Secondary);
    Btn_Picker->setObjectName(QStringLiteral("Btn_Picker"));
    Btn_Picker->SetGlyph(controls::Glyph::Contacts);
    Btn_Picker->setGeometry(kAreaRight - kPickerWidth, kFieldTop, kPickerWidth, kFieldHeight);
    connect(Btn_Picker, &QAbstractButton::clicked, this, &TFrmSmsEdit::PickerClick);

    Memo_Text = new QPlainTextEdit(this);
    Memo_Text->setObjectName(QStringLiteral("Memo_Text"));
    Memo_Text->setFont(theme::font(10));
    Memo_Text->setGeometry(kAreaLeft, kTextTop, kAreaWidth, kCounterTop - 4 - kTextTop);
    Memo_Text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Key presses in the memo reach eventFilter first, so the length guard can drop them.
    Memo_Text->installEventFilter(this);
    connect(Memo_Text, &QPlainTextEdit::textChanged, this, &TFrmSmsEdit::CountText);

    Label_Counter = new QLabel(this);
    Label_Counter->setObjectName(QStringLiteral("Label_Counter"));
    Label_Counter->setFont(theme::font(9));
    Label_Counter->setGeometry(kAreaLeft, kCounterTop, kAreaWidth, 22);

    auto addButton = [this](const char* name, MsgId text, int fromRight, TImButton::Look look) {
        auto* button = new TImButton(this, look);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(GetString(text));
        // Buttons are counted from the right: fromRight 0 ends at kAreaRight, and each next one
        // starts 104 px further left. That puts Cancel at kAreaRight - 96, Save at kAreaRight -
        // 200 and Send at kAreaRight - 304.
        button->setGeometry(kAreaRight - (fromRight + 1) * kButtonWidth - fromRight * 8, kButtonTop, kButtonWidth, kButtonHeight);
        return button;
    };
    Btn_Send = addButton("Btn_Send", 2013_msg, 2, TImButton::Look::Primary);
    Btn_Save = addButton("Btn_Save", 2008_msg, 1, TImButton::Look::Secondary);
    Btn_Cancel = addButton("Btn_Cancel", 2012_msg, 0, TImButton::Look::Secondary);
    connect(Btn_Send, &QAbstractButton::clicked, this, &TFrmSmsEdit::SendClick);
    connect(Btn_Save, &QAbstractButton::clicked, this, &TFrmSmsEdit::SaveClick);
    connect(Btn_Cancel, &QAbstractButton::clicked, this, &TFrmSmsEdit::CancelClick);
    // The nearest box of the navigation forgets that the composer came from the contacts.
    connect(NavBar(), &SmsNavBar::BoxClicked, this, [this] { m_fromContacts = false; });
}

void TFrmSmsEdit::SetMode(Mode mode, const SmsRecord* record, SmsBox from)
{
    // The record is copied, so the composer keeps its own source; passing nullptr clears it.
    if (record)
        m_record = *record;
    else
        m_record.reset();
    m_mode = mode;
    m_from = from;
    FillFields();
}

void TFrmSmsEdit::OpenComposerFor(const QString& recipients, bool fromContacts)
{
    // SetMode in New mode clears both fields before the recipients are filled, and the text is cut
    // to kMaxRecipientText.
    SetMode(Mode::New, nullptr);
    m_fromContacts = fromContacts;
    Edit_Recipients->setText(recipients.left(kMaxRecipientText));
    m_area.Show(this);
}

void TFrmSmsEdit::DeviceStateChanged(DeviceState state)
{
    m_deviceState = state;
    // Losing the device closes the composer only when it holds a record stored outside the PC. PC
    // drafts and new text stay open, with Send disabled.
    if (state != DeviceState::Ready && m_record && m_record->storage != TBL_sms::PcStorage) {
        CloseComposer();
        return;
    }
    Btn_Send->setEnabled(state == DeviceState::Ready);
}

bool TFrmSmsEdit::HoldsUnfinishedMessage() const
{
    // Edit mode never counts as unfinished. Other modes count when they hold a source record or
    // either field has text.
    return m_mode != Mode::Edit && (m_record || !Memo_Text->toPlainText().isEmpty() || !Edit_Recipients->text().isEmpty());
}

void TFrmSmsEdit::FillFields()
{
    Btn_Send->setEnabled(m_deviceState == DeviceState::Ready);
    // The picker works only when the shell supplies pickContacts.
    Btn_Picker->setEnabled(static_cast<bool>(m_area.Shell().pickContacts));
    const QString number = m_record ? FieldText(m_record->number) : QString();
    const QString text = m_record ? FieldText(m_record->text) : QString();
    // Resetting this lets a recipient list loaded over the limit warn again.
    m_tooManyShown = false;
    switch (m_mode) {
    case Mode::New:
        Edit_Recipients->clear();
        Memo_Text->clear();
        break;
    case Mode::Edit:
        Edit_Recipients->setText(number);
        Memo_Text->setPlainText(text);
        break;
    case Mode::Reply:
        Edit_Recipients->setText(number);
        Memo_Text->clear();
        break;
    case Mode::Forward:
        Edit_Recipients->clear();
        Memo_Text->setPlainText(text);
        break;
    }
    SetCaption(GetString(2004_msg));
    // An explicit count keeps the counter current for every mode, whatever signals the field
    // changes emitted.
    CountText();
}

void TFrmSmsEdit::CountText()
{
    // The flag blocks re-entry while a count is running, including while its warning box is open.
    if (m_counting)
        return;
    m_counting = true;
    const QString text = Memo_Text->toPlainText();
    m_count = CountSmsText(m_area.Store(), text);
    // A maximum of 0 means no limit. For example, with a maximum of 160 and a length of 165, the
    // text is cut with FitText, counted again and a warning is shown once.
    if (m_count.maximum > 0 && m_count.length > m_count.maximum) {
        {
            // The blocker stops the replaced text from emitting textChanged and calling CountText
            // again.
            const QSignalBlocker quiet(Memo_Text);
            Memo_Text->setPlainText(FitText(m_area.Store(), text));
        }
        Memo_Text->moveCursor(QTextCursor::End);
        m_count = CountSmsText(m_area.Store(), Memo_Text->toPlainText());
        WarnOnce(2043_msg, m_tooLongOpen);
    }
    QPalette palette = Label_Counter->palette();
    // The counter turns to the danger colour exactly when the length reaches the limit.
    palette.setColor(QPalette::WindowText, m_count.maximum > 0 && m_count.length == m_count.maximum ? theme::danger : theme::text);
    Label_Counter->setPalette(palette);
    Label_Counter->setText(CounterText(m_count));
    m_counting = false;
}

bool TFrmSmsEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Memo_Text || event->type() != QEvent::KeyPress)
        return SmsPage::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The last KeyPress flag is false for Delete and for keys that type no character, Enter
    // excepted.
    const bool movesOnly = key->key() == Qt::Key_Delete || (key->text().isEmpty() && !enter);
    const KeyPress press{key->key(), key->modifiers().testFlag(Qt::ControlModifier),
                         Memo_Text->textCursor().hasSelection(), !movesOnly};
    // The guard judges the text as it is before the key: Pass lets the memo handle the key,
    // Swallow drops it, and SwallowAndWarn drops it and warns.
    switch (GuardKey(CountSmsText(m_area.Store(), Memo_Text->toPlainText()), press)) {
    case KeyGuard::Pass:
        return false;
    case KeyGuard::Swallow:
        return true;
    case KeyGuard::SwallowAndWarn:
        WarnOnce(2056_msg, m_fullOpen);
        return true;
    }
    // Any other result lets the key through.
    return false;
}

void TFrmSmsEdit::WarnOnce(MsgId text, bool& open)
{
    // The flag stays set while the box is open, so a second trigger meanwhile shows nothing.
    // Too-long and full warnings each have their own flag.
    if (open)
        return;
    open = true;
    ShowMessageBox(m_area.Shell().mainWindow, GetString(text), BoxKind::Information);
    open = false;
}

void TFrmSmsEdit::Inform(const QString& text, BoxKind kind)
{
    ShowMessageBox(m_area.Shell().mainWindow, text, kind);
}

void TFrmSmsEdit::RecipientsChanged()
{
    std::vector<std::string> entries;
    // The cut entries are discarded here; only the too-many verdict matters.
    const bool tooMany = CutRecipients(Edit_Recipients->text(), entries) == RecipientCut::TooMany;
    // Told once each time the field goes over the limit, not at every key.
    if (tooMany && !m_tooManyShown)
        Inform(QStringLiteral("%1:%2").arg(GetString(2038_msg)).arg(TBL_sms::MaxRecipients), BoxKind::Error);
    m_tooManyShown = tooMany;
}

// Reports and returns false when there are too many recipients; otherwise out holds the cut
// entries.
bool TFrmSmsEdit::Recipients(std::vector<std::string>& out)
{
    if (CutRecipients(Edit_Recipients->text(), out) == RecipientCut::TooMany) {
        Inform(QStringLiteral("%1:%2").arg(GetString(2038_msg)).arg(TBL_sms::MaxRecipients), BoxKind::Error);
        return false;
    }
    return true;
}

void TFrmSmsEdit::PickerClick()
{
    if (!m_area.Shell().pickContacts)
        return;
    const QString picked = QString::fromStdString(m_area.Shell().pickContacts());
    if (picked.isEmpty())
        return;
    const QString present = Edit_Recipients->text();
    // A pick is appended after a ';' and the result is cut to kMaxRecipientText; for example,
    // "123" plus a pick of "456" gives "123;456".
    Edit_Recipients->setText((present.isEmpty() ? picked : present + QLatin1Char(';') + picked).left(kMaxRecipientText));
}

void TFrmSmsEdit::SendClick()
{
    std::vector<std::string> recipients;
    if (!Recipients(recipients))
        return;
    // Sending stops when the field is blank or cutting it gave no entries.
    if (Edit_Recipients->text().trimmed().isEmpty() || recipients.empty()) {
        Inform(GetString(2034_msg), BoxKind::Error);
        Edit_Recipients->setFocus();
        return;
    }
    const std::string text = Memo_Text->toPlainText().toStdString();
    // Empty text is sent only after the user answers yes.
    if (text.empty()
        && AskMessageBox(m_area.Shell().mainWindow, GetString(2051_msg), BoxKind::YesNo) != TMessageBoxForm::kResultOk) {
        Memo_Text->setFocus();
        return;
    }
    for (const std::string& number : recipients) {
        if (!IsValidNumber(number)) {
            Inform(QStringLiteral("%1:%2").arg(QString::fromStdString(number), GetString(2041_msg)), BoxKind::Error);
            Edit_Recipients->selectAll();
            Edit_Recipients->setFocus();
            return;
        }
    }
    // The part count comes from the last CountText. The question shows recipients times parts, so
    // 3 recipients and 2 parts ask about 6.
    const int parts = m_count.parts;
    const QString ask = GetString(2039_msg) + QString::number(static_cast<int>(recipients.size()) * parts) + GetString(2071_msg);
    if (AskMessageBox(m_area.Shell().mainWindow, ask, BoxKind::YesNo) != TMessageBoxForm::kResultOk)
        return;

    // The last argument is true only when there is more than one recipient.
    SmsProgress progress(m_area, 2057_msg, recipients.size() > 1);
    SmsSendHooks hooks;
    hooks.progressText = [&progress](const QString& line) { progress.SetText(line); };
    hooks.cancelled = [&progress] { return progress.Cancelled(); };
    hooks.call = SmsArea::Await;
    // Pausing runs the message loop for ms milliseconds, so the progress window repaints and can
    // register Cancel.
    hooks.pause = [](int ms) { platform::ProcessMessagesFor(ms); };
    // Only Edit mode passes its source record to SendToRecipients as the draft; other modes pass
    // null.
    const SmsRecord* draft = m_mode == Mode::Edit && m_record ? &*m_record : nullptr;
    m_lastRun = SendToRecipients(m_area.Store(), text, recipients, parts, draft, hooks);
    progress.Close();
    Inform(SummaryText(2067_msg, m_lastRun), BoxKind::Information);
    // The list is refreshed only when the run reports a change.
    ReturnToList(m_lastRun.changed);
}

void TFrmSmsEdit::SaveClick()
{
    std::vector<std::string> recipients;
    if (!Recipients(recipients))
        return;
    // With no recipients, one empty number is added so the draft is still saved once.
    if (recipients.empty())
        recipients.emplace_back();
    const std::string text = Memo_Text->toPlainText().toStdString();
    // Only editing a draft stored on the PC removes the old copy before the new ones are saved.
    const bool removeDraft = m_mode == Mode::Edit && m_record && IsPcDraft(*m_record);
    bool changed = false;
    if (removeDraft) {
        const SmsRecord held = *m_record;
        SmsStoreAccess& store = m_area.Store();
        // The removal counts as a change when it returns 0.
        changed = SmsArea::Await([&store, held] { return store.RemoveMessage(held); }) == 0;
    }
    const SmsRecord draft = PcRecord(kDraftStat, text);
    for (const std::string& number : recipients) {
        SmsStoreAccess& store = m_area.Store();
        // A result of 0 means stored. Any other code shows its reason and stops the loop, so later
        // recipients are not saved.
        const int saved = SmsArea::Await([&store, &draft, &number] { return store.StoreMessage(draft, number); });
        if (saved == 0) {
            changed = true;
            continue;
        }
        QString why;
        if (saved == TBL_sms::PcFull)
            why = QStringLiteral("%1:%2").arg(GetString(2064_msg), GetString(2063_msg));
        else if (saved == TBL_sms::BadRecipient)
            why = QStringLiteral("%1:%2,%3").arg(GetString(2064_msg), QString::fromStdString(number), GetString(2041_msg));
        else
            why = QStringLiteral("%1:%2").arg(GetString(2064_msg), GetString(4_msg));
        // Unlike Inform, this box has no parent window.
        ShowMessageBox(nullptr, why, BoxKind::Error);
        break;
    }
    CloseComposer();
    if (TFrmSmsList* list = m_area.List()) {
        // After a save the Drafts box opens, refreshed only if something changed, and only when
        // the list page exists.
        m_area.OpenBox(SmsBox::Drafts);
        if (changed)
            list->RefreshList();
    }
}

void TFrmSmsEdit::CancelClick()
{
    CloseComposer();
    // Cancel always opens the Inbox, whatever box the composer came from.
    m_area.OpenBox(SmsBox::Inbox);
}

void TFrmSmsEdit::CloseComposer()
{
    m_mode = Mode::New;
    m_record.reset();
    m_fromContacts = false;
    {
        const QSignalBlocker quietRecipients(Edit_Recipients);
        const QSignalBlocker quietText(Memo_Text);
        Edit_Recipients->clear();
        Memo_Text->clear();
    }
    CountText();
    hide();
}

void TFrmSmsEdit::ReturnToList(bool refresh)
{
    // Both values are copied first, because CloseComposer resets m_fromContacts.
    const SmsBox from = m_from;
    const bool fromContacts = m_fromContacts;
    CloseComposer();
    TFrmSmsList* list = m_area.List();
    if (refresh && list)
        list->RefreshList();
    // Opened from the contacts, the composer leaves them in front.
    if (fromContacts)
        return;
    // A composer opened from All returns to the start page; any other box is reopened.
    if (from == SmsBox::All)
        m_area.OpenStart();
    else
        m_area.OpenBox(from);
}
