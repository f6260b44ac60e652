/*
 * Builds the left column of the Calls page on a page widget the caller supplies, then redraws it
 * from a callscreen::Screen and the slots held by CallModel. The number field and the members list
 * share one rectangle, and Show or ShowMembers hides one while showing the other. CallTimer ticks
 * each second and adds whole elapsed seconds to the model, carrying the leftover milliseconds to
 * the next tick. Delay clears the ended text a second after CallsEnded. Most key presses in the
 * number field never reach it: eventFilter hands them to the hooks instead.
 */
#include "voice/CallScreen.h"

#include "controls/Theme.h"
#include "dataconn/ConnectionTexts.h"
#include "ui_common/TResStringManager.h"
#include "voice/CallModel.h"
#include "voice/CallPageWidgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

namespace theme = controls::theme;

namespace {

// How long the ended text stays on the state line before DelayTimer may clear it.
constexpr int kDelayMs = 1000;

} // namespace

CallScreen::CallScreen(QWidget* page, CallModel& model, Hooks hooks)
    : m_model(model)
    , m_hooks(std::move(hooks))
{
    CallTitleLabel = CallPageLabel(page, "CallTitleLabel", {24, 12, 290, 22}, 11, true);
    CallStateLabel = CallPageLabel(page, "CallStateLabel", {24, 40, 290, 22}, 10);
    CallStateLabel->setStyleSheet(QStringLiteral("color:%1").arg(theme::accent.name()));

    Memo1 = new QLineEdit(page);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(24, 66, 290, 46);
    Memo1->setFont(theme::font(18, true));
    // The field starts bounded to kFieldChars (32); ShowText lifts the bound for the active call's
    // text.
    Memo1->setMaxLength(kFieldChars);
    Memo1->setContextMenuPolicy(Qt::NoContextMenu);
    Memo1->setStyleSheet(QStringLiteral("QLineEdit{background:%1;border:1px solid %2;border-radius:%3px;padding:0 8px;}")
                             .arg(theme::surface.name(), theme::border.name())
                             .arg(theme::cornerRadius));
    // Key presses on the field go through eventFilter before the field sees them.
    Memo1->installEventFilter(this);

    CallListView = new QListWidget(page);
    CallListView->setObjectName(QStringLiteral("CallListView"));
    // Same rectangle as Memo1, because the members list takes the field's place during a
    // conference.
    CallListView->setGeometry(24, 66, 290, 46);
    CallListView->setFont(theme::font(10));
    CallListView->setContextMenuPolicy(Qt::CustomContextMenu);
    CallListView->hide();
    PopupMenu1 = new QMenu(page);
    HangupSel = PopupMenu1->addAction(QString());
    HoldItemSel = PopupMenu1->addAction(QString());
    // Both menu actions read the current row when triggered. Rows count only the member slots that
    // are not -1, in the order ShowMembers added them, so a row number is not a slot number.
    auto row = [this] { return CallListView->currentRow(); };
    connect(HangupSel, &QAction::triggered, this, [this, row] { m_hooks.endMember(row()); });
    connect(HoldItemSel, &QAction::triggered, this, [this, row] { m_hooks.privateWith(row()); });
    connect(CallListView, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(CallListView->mapToGlobal(at)); });
    // The tooltip numbers rows from 1: row 0 shows as the 5027 text, then "1:" and the member's
    // name or number. A row of -1, as after the list is cleared, leaves the tooltip alone, and
    // ShowMembers has already emptied it.
    connect(CallListView, &QListWidget::currentRowChanged, this, [this](int current) {
        if (current >= 0)
            CallListView->setToolTip(GetString(5027_msg) + QStringLiteral(" ") + QString::number(current + 1) +
                                     QStringLiteral(":") + CallListView->item(current)->text());
    });

    HoldCallLable = CallPageLabel(page, "HoldCallLable", {24, 118, 290, 20}, 9);
    HoldCallLable->setStyleSheet(QStringLiteral("color:%1").arg(theme::textMuted.name()));
    CallTimeLabel = CallPageLabel(page, "CallTimeLabel", {24, 140, 290, 20}, 9);
    // Stays hidden until ShowTime finds a connected call.
    CallTimeLabel->hide();
    SpicalDTMF = CallPageLabel(page, "SpicalDTMF", {24, 162, 290, 20}, 9);
    SpicalDTMF->setStyleSheet(QStringLiteral("color:%1").arg(theme::textMuted.name()));

    CallTimer.setInterval(kCallTimerMs);
    connect(&CallTimer, &QTimer::timeout, this, &CallScreen::CallTimerTimer);
    // CallTimer repeats every kCallTimerMs, while Delay fires only once per start.
    Delay.setSingleShot(true);
    Delay.setInterval(kDelayMs);
    connect(&Delay, &QTimer::timeout, this, &CallScreen::DelayTimer);
}

void CallScreen::FillTexts()
{
    // The menu actions were created without text, so their texts are set here together with the
    // title.
    CallTitleLabel->setText(GetString(5016_msg));
    HangupSel->setText(GetString(5047_msg));
    HoldItemSel->setText(GetString(5028_msg));
}

QString CallScreen::NameOrNumber(int slot) const
{
    // A slot the model does not have gives empty text. A call with an empty name falls back to its
    // number.
    const CallSlot* call = m_model.SlotOf(slot);
    if (!call)
        return {};
    return QString::fromStdString(call->name.empty() ? call->number : call->name);
}

void CallScreen::Show(const callscreen::Screen& screen)
{
    using callscreen::Field;
    switch (screen.held) {
    case callscreen::Held::None: HoldCallLable->setText(QString()); break;
    case callscreen::Held::Call: HoldCallLable->setText(GetString(5048_msg) + NameOrNumber(m_model.heldSlot)); break;
    case callscreen::Held::Conference: HoldCallLable->setText(GetString(5048_msg) + GetString(5023_msg)); break;
    }
    // Without a state text the line keeps what it has. For example, Idle keeps the ended text that
    // CallsEnded set.
    if (screen.stateText)
        CallStateLabel->setText(GetString(*screen.stateText));
    // Both member fields show the list, but only Members shows the private-call item. Field::Keep
    // falls into default: it swaps the list back to the field and leaves the field's text as it
    // is. Active shows its text without the length bound.
    switch (screen.field) {
    case Field::Members:
    case Field::MembersNoPrivate: ShowMembers(screen.field == Field::Members); break;
    default:
        CallListView->hide();
        Memo1->show();
        if (screen.field == Field::Empty)
            ShowText(QString());
        else if (screen.field == Field::Incoming)
            ShowText(NameOrNumber(m_model.incomingSlot));
        else if (screen.field == Field::Active)
            ShowText(NameOrNumber(m_model.activeSlot), false);
        break;
    }
    // Time::Keep leaves the label as it is.
    if (screen.time == callscreen::Time::Hide)
        CallTimeLabel->hide();
    else if (screen.time == callscreen::Time::Show)
        ShowTime(m_model.timerSlot);
    if (screen.clearsTail)
        SpicalDTMF->clear();
}

void CallScreen::ShowMembers(bool privateItem)
{
    // Slots of -1 are empty places in memberSlots and are skipped, so the list rows stay dense.
    CallListView->clear();
    CallListView->setToolTip(QString());
    for (int member : m_model.memberSlots) {
        if (member != -1)
            CallListView->addItem(NameOrNumber(member));
    }
    Memo1->hide();
    CallListView->show();
    HoldItemSel->setVisible(privateItem);
}

void CallScreen::ShowText(const QString& text, bool limited)
{
    // The bound is set before the text, since QLineEdit truncates any text longer than maxLength.
    // end(false) puts the cursor after the last character without selecting anything.
    Memo1->setMaxLength(limited ? kFieldChars : kUnlimited);
    Memo1->setText(text);
    Memo1->end(false);
}

void CallScreen::ShowTime(int slot)
{
    const CallSlot* call = m_model.SlotOf(slot);
    // Only a connected slot shows a time: the 5001 text followed by connectedSeconds formatted. A
    // missing or unconnected slot hides the label.
    if (call && call->slotStatus == CallSlot::Connected) {
        CallTimeLabel->setText(GetString(5001_msg) + FormatDuration(static_cast<std::uint32_t>(call->connectedSeconds)));
        CallTimeLabel->show();
    } else {
        CallTimeLabel->hide();
    }
}

void CallScreen::RestartCount()
{
    // Dropping the remainder loses any part second already counted. For example, 700 ms carried
    // over is not added later.
    m_remainder = 0;
    m_lastTick = platform::clock().now();
}

void CallScreen::CallsEnded()
{
    // The timer stops first, so no late tick can show the label again. Delay later clears the
    // state line only if the model is still Idle.
    CallTimer.stop();
    CallTimeLabel->hide();
    CallStateLabel->setText(GetString(5003_msg));
    Delay.start();
}

void CallScreen::CallConnected()
{
    // The first connected call starts the timer and counts from now. While the timer already runs,
    // the count restarts from now only when the active call has no seconds yet. m_remainder is not
    // reset here.
    if (!CallTimer.isActive()) {
        CallTimer.start();
        m_lastTick = platform::clock().now();
    } else if (const CallSlot* call = m_model.SlotOf(m_model.activeSlot); call && call->connectedSeconds == 0) {
        m_lastTick = platform::clock().now();
    }
}

void CallScreen::CallTimerTimer()
{
    const auto now = platform::clock().now();
    // Example: the last tick was 1000 ms ago and 300 ms were carried, so elapsed is 1300. One
    // second is added and 300 ms are kept. A late tick of 2450 ms with nothing carried adds 2
    // seconds and keeps 450 ms.
    const std::int64_t elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - m_lastTick).count() + m_remainder;
    m_remainder = elapsed % 1000;
    m_model.AddConnectedSeconds(static_cast<int>(elapsed / 1000));
    // A timerSlot below 0 means there is no call to show; the label is left as it is.
    if (m_model.timerSlot >= 0)
        ShowTime(m_model.timerSlot);
    m_lastTick = now;
}

void CallScreen::DelayTimer()
{
    Delay.stop();
    // Clears the ended text only if no call has started during the delay.
    if (m_model.State() == CallState::Idle)
        CallStateLabel->clear();
}

bool CallScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the key out of the field.
    if (watched != Memo1 || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: m_hooks.typed(QLatin1Char('\r')); return true;
    case Qt::Key_Backspace: m_hooks.typed(QChar(8)); return true;
    // Delete reaches the field only while typing() reports that a number is being typed.
    case Qt::Key_Delete: return !m_hooks.typing();
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    // Cursor keys always reach the field.
    case Qt::Key_End: return false;
    default: break;
    }
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut))
        return true;
    // A single printable character goes to the typed hook, not into the field. Keys with no text
    // or several characters are dropped.
    const QString text = key->text();
    if (text.size() == 1 && text[0].isPrint())
        m_hooks.typed(text[0]);
    return true;
}
