/*
 * Drives the Calls page, turning button clicks, typed keys, routed engine messages and
 * device-state changes into card requests and call-state changes. Each card request goes through
 * m_calls, whose first lambda does the card work and whose second applies the result;
 * m_dialPending with m_earlyDialResult, and m_releasesPending with m_idleAfterRelease, hold engine
 * events that arrive while such a request is outstanding and replay them once it is answered.
 * State changes go through MoveTo or ShowCallState, which notify the shell, close the option
 * dialog, apply the model's effects and redraw the screen. Each shell callback used here is
 * checked for emptiness before it is called.
 */
#include "voice/Ui_callmanager.h"

#include "controls/TImButton.h"
#include "controls/Theme.h"
#include "engine/card/CardEngine.h"
#include "platform/MessageIds.h"
#include "ui_common/DialogService.h"
#include "ui_common/FormSkin.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"
#include "voice/CardReads.h"
#include "voice/DialRules.h"

#include <QLineEdit>

#include <utility>

using S = CallState;

namespace {

// How often the call list is asked again when the modem refuses it.
constexpr int kCallListTries = 5;

// Retries up to kCallListTries times and returns an empty list when every try fails, so callers
// see a failed read the same way as a call list with no calls.
std::vector<CallListEntry> ReadCallList(CardEngine& engine)
{
    std::vector<CallListEntry> calls;
    for (int attempt = 0; attempt < kCallListTries; ++attempt) {
        if (CardOk(engine.ListCalls(calls)))
            return calls;
    }
    return {};
}

} // namespace

TCall_managerform::TCall_managerform(QWidget* parent, CardEngine& engine, std::filesystem::path volumeFile)
    : QWidget(parent)
    , m_engine(engine)
    , m_model([this](CallEntry::List type, const QDateTime& start, const std::string& number) {
        if (m_shell.addCallEntry)
            m_shell.addCallEntry(type, start, number);
    })
    , m_screen(this, m_model,
               {[this](QChar c) { Memo1KeyChar(c); }, [this] { return IsTypingState(m_model.State()); },
                [this](int row) { EndMember(row); }, [this](int row) { PrivateWith(row); }})
    , m_levels(this, engine, std::move(volumeFile))
    , m_keypad(this, {[this] { return KeysLocked(); }, [this](QChar c) { PostToField(c); }})
    , m_tones(engine, m_screen)
    , m_choices(this, m_model, {[this](int value) { SendHoldCommand(value); }, [this] { EndAllCalls(); }})
{
    setObjectName(QStringLiteral("TCall_managerform"));
    setGeometry(0, 0, 640, 324);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, controls::theme::window);
    setPalette(palette);

    connect(m_keypad.ImButtonDial, &QAbstractButton::clicked, this, &TCall_managerform::ImButtonDialClick);
    connect(m_keypad.ImButtonHangup, &QAbstractButton::clicked, this, &TCall_managerform::ImButtonHangupClick);
    connect(m_keypad.ImButtonFuc, &QAbstractButton::clicked, this, &TCall_managerform::ImButtonFucClick);
    ApplySkin();
    FillTexts();

    // Single-shot: if no dial result comes within kDialTimeout after a dial is accepted,
    // tmrDialTimer ends the attempt.
    tmrDial.setSingleShot(true);
    tmrDial.setInterval(kDialTimeout);
    connect(&tmrDial, &QTimer::timeout, this, &TCall_managerform::tmrDialTimer);
    m_levels.ShowAudioPath();
}

TCall_managerform::~TCall_managerform() = default;

void TCall_managerform::ApplySkin()
{
    std::vector<SkinBinding> bindings;
    // Every named child is skinned under a CALLMANAGER key, skipping Qt's internal qt_ names; the
    // composed parts are built in the initialiser list, so their children are already here.
    for (QWidget* control : findChildren<QWidget*>()) {
        if (!control->objectName().isEmpty() && !control->objectName().startsWith(QLatin1String("qt_")))
            bindings.push_back({SkinKey("CALLMANAGER", control), control});
    }
    ApplyStartupSkin(bindings);
}

void TCall_managerform::FillTexts()
{
    setWindowTitle(GetString(1004_msg));
    m_screen.FillTexts();
    m_keypad.FillTexts();
    m_levels.FillTexts();
}

// ---- Messages and device state -----------------------------------------------------------

void TCall_managerform::RegisterHandlers(MessageRouter& router)
{
    router.OnPayload<std::string>(WM_CALL_COMING, [this](std::string& number) { IncomingCall(number); });
    router.OnWParam(WM_ENGINE_CALL_CONNECTED, [this](WPARAM) { EngineCallConnected(); });
    router.OnWParam(WM_ENGINE_CALL_MISSED, [this](WPARAM) { EngineCallMissed(); });
    router.OnWParam(WM_ENGINE_CALL_RELEASED, [this](WPARAM) { EngineCallReleased(); });
    router.OnWParam(WM_ENGINE_CALL_IDLE, [this](WPARAM) { EngineCallIdle(); });
    router.OnWParam(WM_ENGINE_DIAL_RESULT, [this](WPARAM result) { DialResult(result); });
}

void TCall_managerform::DeviceStateChanged(DeviceState state)
{
    // Stored first, because PrepareDial's gate and the idle redraw read m_deviceState.
    m_deviceState = state;
    switch (state) {
    case DeviceState::NoCard:
    case DeviceState::Offline:
        // The calls are gone with the card: no records.
        m_tones.Stop();
        MoveTo(S::Idle);
        m_keypad.ImButtonDial->setEnabled(false);
        m_levels.EnableEarphone(false);
        break;
    case DeviceState::CardFound: m_keypad.ImButtonDial->setEnabled(true); break;
    case DeviceState::CheckingMode:
    case DeviceState::PinRequired:
    case DeviceState::PukRequired:
        m_levels.EnableEarphone(true);
        m_keypad.ImButtonDial->setEnabled(true);
        break;
    case DeviceState::Online:
    case DeviceState::SimBlocked:
        m_levels.ReadEarphoneLevel();
        m_levels.EnableEarphone(true);
        m_keypad.ImButtonDial->setEnabled(true);
        break;
    case DeviceState::SimAccepted:
    case DeviceState::Ready:
        // Not while the Internet connection is up.
        if (!m_shell.connectionState || m_shell.connectionState() != ConnectionState::Connected) {
            m_levels.Load();
            m_keypad.ImButtonDial->setEnabled(true);
        }
        break;
    default: break;
    }
    // The audio path display is refreshed for every state, including those the switch ignores.
    m_levels.ShowAudioPath();
}

bool TCall_managerform::IsEmergencyNumber(const QString& number) const
{
    // Only the first kFieldChars characters are checked, and the answer is false when no
    // isEmergency callback is set.
    return m_shell.isEmergency && m_shell.isEmergency(number.left(kFieldChars));
}

QString TCall_managerform::TypedNumber() const
{
    // Empty outside the typing states, so during a call the shown name or tones are never reported
    // as a typed number.
    return IsTypingState(m_model.State()) ? Field()->text() : QString();
}

// ---- Dialling ----------------------------------------------------------------------------

void TCall_managerform::DialNumber(const QString& number)
{
    // Any other state ignores the request.
    if (m_model.State() == S::Idle)
        DialFromIdle(number);
    else if (m_model.State() == S::Held || m_model.State() == S::HeldConference)
        DialAdditional(number);
}

bool TCall_managerform::PrepareDial(const QString& text, bool fromIdle)
{
    // Runs first so that HasTail and DialledPart describe this text for the steps that follow.
    m_tones.Prepare(text);
    if (text.isEmpty()) {
        // An empty field from idle opens the dialled-calls list instead of dialling.
        if (fromIdle && m_shell.openDialledCalls)
            m_shell.openDialledCalls();
        return false;
    }
    if (!dialrules::IsDialText(text)) {
        ShowBox(5002_msg);
        if (fromIdle)
            MoveTo(S::Idle);
        return false;
    }
    // Set before the gate, which lets an emergency number through in device states that otherwise
    // block dialling.
    m_isEmergency = IsEmergencyNumber(text);
    const dialrules::Gate gate = dialrules::DeviceGate(m_deviceState, m_isEmergency);
    if (!gate.allowed) {
        if (gate.message)
            ShowBox(*gate.message);
        return false;
    }
    m_currentNumber = text;
    m_currentName = m_shell.nameOf ? m_shell.nameOf(text) : QString();
    // AddCall stores m_currentName, so the contact name has to be looked up before this line.
    const int slot = AddCall(text, CallEntry::Dialled);
    if (slot == -1)
        return false;
    m_model.activeSlot = slot;
    // Falls back to the number only after the slot is added, so the slot keeps an empty name while
    // the field shows the number.
    if (m_currentName.isEmpty())
        m_currentName = m_currentNumber;
    Field()->setText(m_currentName);
    return true;
}

int TCall_managerform::AddCall(const QString& number, CallEntry::List type)
{
    CallSlot scratch;
    scratch.recordType = type;
    // Number and name are both cut to the field's length before going into the model's table.
    scratch.number = number.left(kFieldChars).toStdString();
    scratch.name = m_currentName.left(kFieldChars).toStdString();
    scratch.slotStatus = CallSlot::NotConnected;
    const int slot = m_model.AddSlot(scratch);
    if (slot == -1)
        ShowBox(5026_msg, BoxKind::Information);
    return slot;
}

void TCall_managerform::DialFromIdle(const QString& text)
{
    // A second Dial press while the card is still answering the first is ignored.
    if (m_dialPending || !PrepareDial(text, true))
        return;
    if (m_deviceState == DeviceState::Ready)
        m_levels.SetDialLevel();
    const std::string number = DialledNumber(text);
    if (m_tones.HasTail())
        Field()->setText(m_tones.DialledPart());
    // The earphone check runs first; the dial starts from its callback, and a refused dial puts
    // the page back to Idle.
    CheckEarPhone([this, number] { Dial(number, S::Dialling, [this] { MoveTo(S::Idle); }); });
}

void TCall_managerform::DialAdditional(const QString& text)
{
    if (m_dialPending || !PrepareDial(text, false))
        return;
    // Takes the state that follows a dial from the current held state; a refused dial is recorded
    // and the previous calls stay as they were.
    Dial(DialledNumber(text), *CallModel::AfterDialStarted(m_model.State()), [this] {
        // The attempt is recorded as dialled.
        DialEnded();
        ShowBox(5008_msg);
    });
}

std::string TCall_managerform::DialledNumber(const QString& text) const
{
    // With post-dial tones only the part before the tail is sent to the card.
    return (m_tones.HasTail() ? m_tones.DialledPart() : text).toStdString();
}

void TCall_managerform::Dial(const std::string& number, CallState next, std::function<void()> failed)
{
    // Stays set until the card answers, so DialResult meanwhile is kept in m_earlyDialResult
    // rather than applied to a state that is not yet Dialling.
    m_dialPending = true;
    CardEngine& engine = m_engine;
    // The work lambda captures only the engine and a copy of the number, not this.
    m_calls.Run<int>([&engine, number] { return engine.Dial(number); },
                     [this, next, failed = std::move(failed)](int status) {
                         m_dialPending = false;
                         if (!CardOk(status)) {
                             failed();
                             return;
                         }
                         ShowPage();
                         Field()->end(false);
                         MoveTo(next);
                         tmrDial.start();
                         // Replayed after MoveTo, so the held result finds the dialling state and
                         // the running timer it expects.
                         if (const auto early = std::exchange(m_earlyDialResult, std::nullopt))
                             DialResult(*early);
                     });
}

void TCall_managerform::CheckEarPhone(std::function<void()> next)
{
    // The earphone notice is shown only for a successful read of 0 and only if none is already
    // open; next runs in every case, including a failed read.
    RunRead<std::uint8_t>(m_calls, m_engine, &CardEngine::CheckEarPhone, 1,
                          [this, next = std::move(next)](CardRead<std::uint8_t> plug) {
                              if (!plug.Ok()) {
                                  ShowBox(2_msg);
                              } else if (plug.value == 0 && !m_earphoneNotice) {
                                  auto* notice = new TMessageBoxForm(window(), BoxKind::Error,
                                                                     QString::fromLatin1(MSG_BUTTON_NOMODAL));
                                  SetMessageText(notice, GetString(5013_msg));
                                  // Deleted on close, and the QPointer then becomes null, which
                                  // lets a later dial show the notice again.
                                  notice->setAttribute(Qt::WA_DeleteOnClose);
                                  connect(notice, &TMessageBoxForm::ReleaseRequested, notice, &QWidget::close);
                                  m_earphoneNotice = notice;
                                  GetDialogService().ShowModeless(*notice);
                              }
                              next();
                          });
}

void TCall_managerform::DialResult(WPARAM result)
{
    if (m_dialPending) {
        // The modem told the outcome before the dial's own answer came back.
        m_earlyDialResult = result;
        return;
    }
    if (!IsDialling(m_model.State()))
        return;
    // Result 1 connects; 0 ends the dial quietly; any other value ends it and shows an error, so a
    // result of 3 records the attempt and shows message 5008.
    if (result == 1) {
        // Post-dial tones start only when there is a tail and the model says a call is up.
        if (m_tones.HasTail() && m_model.inCall)
            m_tones.Start();
        DialConnected();
        return;
    }
    DialEnded();
    if (result != 0)
        ShowBox(5008_msg);
}

void TCall_managerform::tmrDialTimer()
{
    tmrDial.stop();
    DialEnded();
}

void TCall_managerform::DialEnded()
{
    tmrDial.stop();
    // The attempt is recorded from the active slot, which is then cleared so later events do not
    // touch it.
    m_model.RecordCall(m_model.activeSlot);
    m_model.activeSlot = -1;
    MoveTo(CallModel::AfterDialEnded(m_model.State()));
}

void TCall_managerform::DialConnected()
{
    tmrDial.stop();
    m_model.Connect(m_model.activeSlot, CallEntry::Dialled);
    MoveTo(CallModel::AfterDialConnected(m_model.State()));
    // The call list is read again so the new call gets its list index.
    RefreshCallIds();
}

void TCall_managerform::AbortDial()
{
    CardEngine& engine = m_engine;
    m_calls.Run<int>([&engine] { return engine.AbortDial(); }, [this](int status) {
        if (!CardOk(status)) {
            ShowBox(5008_msg);
            return;
        }
        // The state may have changed while the abort was outstanding, for example by a dial
        // result, so the end is applied only if still dialling.
        if (!IsDialling(m_model.State()))
            return;
        tmrDial.stop();
        DialEnded();
    });
}

void TCall_managerform::RefreshCallIds()
{
    CardEngine& engine = m_engine;
    m_calls.Run<std::vector<CallListEntry>>([&engine] { return ReadCallList(engine); },
                                            [this](std::vector<CallListEntry> list) { m_model.AssignCallIds(list); });
}

// ---- Incoming calls and answering ---------------------------------------------------------

void TCall_managerform::IncomingCall(const std::string& numberText)
{
    const QString number = QString::fromStdString(numberText);
    // No step means the model ignores this notice in its current state.
    const auto step = m_model.IncomingNotice();
    if (!step)
        return;
    // A first notice for a number already in the call table is ignored.
    if (!step->repeated && !number.isEmpty() && m_model.HasNumber(number.left(kFieldChars).toStdString()))
        return;
    // While the Internet connection is dialling, the call is tracked but neither the page nor the
    // notice is shown.
    const bool silent = m_shell.connectionState && m_shell.connectionState() == ConnectionState::Dialling;
    ShowIncoming(number, step->state, step->repeated, silent);
}

void TCall_managerform::ShowIncoming(const QString& number, CallState next, bool repeated, bool silent)
{
    m_currentNumber = number;
    // With no number a fixed message text is used as the name.
    m_currentName = number.isEmpty() ? GetString(5015_msg) : (m_shell.nameOf ? m_shell.nameOf(number) : QString());
    const QString fieldText = (m_currentName.isEmpty() ? m_currentNumber : m_currentName).left(kFieldChars);
    m_model.SetState(next);
    if (!silent) {
        ShowPage();
        Field()->setText(fieldText);
        Field()->end(false);
    }
    // A repeated notice while ringing is already on screen updates the ringing slot's number and
    // name instead of adding a call.
    if (repeated && IsRingingState(m_shownState)) {
        if (m_model.SlotOf(m_model.incomingSlot)) {
            CallSlot& incoming = m_model.Slot(m_model.incomingSlot);
            incoming.number = number.left(kFieldChars).toStdString();
            incoming.name = m_currentName.left(kFieldChars).toStdString();
        }
        if (!silent && m_shell.showIncomingCallNotice)
            m_shell.showIncomingCallNotice(fieldText, true);
        return;
    }
    // The slot is recorded as missed until it is answered.
    const int slot = AddCall(number, CallEntry::Missed);
    if (slot == -1)
        return;
    m_model.incomingSlot = slot;
    // In silent mode the model's state and slot are updated but the screen is not redrawn.
    if (silent)
        return;
    ShowCallState(next);
    if (m_shell.showIncomingCallNotice)
        m_shell.showIncomingCallNotice(fieldText, false);
}

void TCall_managerform::Answer()
{
    ClearIncomingNotice();
    CardEngine& engine = m_engine;
    // The answer and the call list are read in one work run, so the list reflects the answered
    // call.
    struct Answered {
        int status;
        std::uint8_t result;
        std::vector<CallListEntry> list;
    };
    m_calls.Run<Answered>(
        [&engine] {
            std::uint8_t result = 0;
            const int status = engine.Answer(result);
            std::vector<CallListEntry> list;
            if (CardOk(status))
                list = ReadCallList(engine);
            return Answered{status, result, std::move(list)};
        },
        [this](Answered answered) {
            if (!CardOk(answered.status))
                return;
            if (answered.result == 1) {
                const auto next = CallModel::AfterAnswered(m_model.State());
                // No next state means the call state moved on while the answer was outstanding, so
                // the result is dropped.
                if (!next)
                    return;
                m_model.AcceptIncoming();
                m_model.AssignCallIds(answered.list);
                MoveTo(*next);
                return;
            }
            // A failed answer records the incoming call as received and clears its slot; result 2
            // also shows message 5009.
            if (const auto next = CallModel::AfterAnswerFailed(m_model.State()))
                m_model.SetState(*next);
            m_model.RecordIncomingAsReceived();
            m_model.incomingSlot = -1;
            ShowCallState(m_model.State());
            if (answered.result == 2)
                ShowBox(5009_msg);
        });
}

// ---- Engine events -----------------------------------------------------------------------

void TCall_managerform::EngineCallConnected()
{
    ClearIncomingNotice();
    // Only an incoming call in the table is accepted; other connect events are ignored.
    if (m_model.incomingSlot == -1)
        return;
    m_model.AcceptIncoming();
    MoveTo(S::Active);
    RefreshCallIds();
}

void TCall_managerform::EngineCallMissed()
{
    // Any open choice is superseded before the event is applied, even if the event turns out to be
    // ignored.
    m_choices.Supersede();
    if (m_model.incomingSlot == -1 && !IsRingingState(m_model.State()))
        return;
    if (m_shell.showMissedCallNotice)
        m_shell.showMissedCallNotice();
    m_model.Missed();
    ShowCallState(m_model.State());
}

void TCall_managerform::EngineCallReleased()
{
    m_choices.Supersede();
    if (m_model.State() == S::Idle)
        return;
    // With one call or none the active slot is released at once without reading the list.
    if (m_model.CallCount() <= 1) {
        ApplyRelease(m_model.activeSlot);
        return;
    }
    // Several calls: the modem's call list tells which one ended; without it, the active one.
    ++m_releasesPending;
    // The counter stays above zero until the list comes back, which lets EngineCallIdle wait for
    // it.
    RunRead<std::vector<CallListEntry>>(m_calls, m_engine, &CardEngine::ListCalls, {},
                                        [this](CardRead<std::vector<CallListEntry>> list) {
                                            --m_releasesPending;
                                            const int gone = list.Ok() ? m_model.GoneSlot(list.value) : -1;
                                            ApplyRelease(gone == -1 ? m_model.activeSlot : gone);
                                            // Replays a deferred idle once the last outstanding
                                            // release is applied: two releases and an idle give 2,
                                            // then 1, then 0, and the idle runs after the second
                                            // release.
                                            if (m_releasesPending == 0 && std::exchange(m_idleAfterRelease, false))
                                                EngineCallIdle();
                                        });
}

void TCall_managerform::ApplyRelease(int r)
{
    // A release arriving after the page already went Idle, for example after EndAllCalls, is
    // ignored.
    if (m_model.State() == S::Idle)
        return;
    // Post-dial tones belong to the active call, so only its release stops them.
    if (r == m_model.activeSlot)
        m_tones.Stop();
    m_model.RecordCall(r);
    m_model.Released(r);
    ShowCallState(m_model.State());
}

void TCall_managerform::EngineCallIdle()
{
    // A release still being sorted out is recorded first.
    if (m_releasesPending > 0) {
        m_idleAfterRelease = true;
        return;
    }
    m_tones.Stop();
    MoveTo(S::Idle);
}

void TCall_managerform::EndAllCalls()
{
    ClearIncomingNotice();
    CardEngine& engine = m_engine;
    // A refused hangup leaves the calls and the screen unchanged; on success every call is
    // recorded before the move to Idle.
    m_calls.Run<int>([&engine] { return engine.Hangup(); }, [this](int status) {
        if (!CardOk(status)) {
            ShowBox(5010_msg);
            return;
        }
        m_tones.Stop();
        m_model.RecordAllCalls();
        MoveTo(S::Idle);
    });
}

// ---- Buttons and the number field ------------------------------------------------------------

void TCall_managerform::ImButtonDialClick()
{
    const S state = m_model.State();
    if (callmenus::ButtonsClearIncomingNotice(state))
        ClearIncomingNotice();
    FieldFocus();
    // At a W in the post-dial tones, Dial resumes sending the tail instead of its usual action.
    if (KeysLocked()) {
        m_tones.ContinueAfterWait();
        return;
    }
    switch (callmenus::DialButtonAction(state)) {
    case callmenus::DialButton::Dial: DialFromIdle(Field()->text()); break;
    case callmenus::DialButton::AnswerWithCheck: CheckEarPhone([this] { Answer(); }); break;
    case callmenus::DialButton::Answer: Answer(); break;
    case callmenus::DialButton::DialAdditional: DialAdditional(Field()->text()); break;
    case callmenus::DialButton::Offer: m_choices.Offer(callmenus::DialOffer(state)); break;
    case callmenus::DialButton::Nothing: break;
    }
}

void TCall_managerform::ImButtonHangupClick()
{
    const S state = m_model.State();
    // Hang up while idle only clears the typed number.
    if (state == S::Idle)
        Field()->clear();
    if (callmenus::ButtonsClearIncomingNotice(state))
        ClearIncomingNotice();
    FieldFocus();
    switch (callmenus::HangupButtonAction(state)) {
    case callmenus::HangupButton::Nothing: break;
    case callmenus::HangupButton::AbortDial: AbortDial(); break;
    case callmenus::HangupButton::EndAll: EndAllCalls(); break;
    case callmenus::HangupButton::AskEndHeld:
        // Only the answer returned as 1 ends the calls.
        if (AskMessageBox(window(), GetString(5034_msg) + QStringLiteral("?"), BoxKind::Question) == 1)
            EndAllCalls();
        break;
    case callmenus::HangupButton::Menu: m_choices.Offer({callmenus::HangupMenu(state), std::nullopt, false, 0}); break;
    }
}

void TCall_managerform::ImButtonFucClick()
{
    // Nothing while post-dial tones remain to be sent.
    if (!m_tones.Tail().isEmpty())
        return;
    m_choices.Offer(callmenus::FunctionOffer(m_model.State()));
}

void TCall_managerform::FieldFocus()
{
    // An unset callback counts as an enabled main window.
    const bool mainEnabled = !m_shell.mainWindowEnabled || m_shell.mainWindowEnabled();
    if (Field()->isVisible() && mainEnabled)
        Field()->setFocus();
}

void TCall_managerform::PostToField(QChar c)
{
    FieldFocus();
    Memo1KeyChar(c);
}

bool TCall_managerform::Memo1KeyChar(QChar c)
{
    // Enter acts as the Dial button and is not inserted into the field.
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
        ImButtonDialClick();
        return false;
    }
    // The outcome depends on the state, the current field length, whether a call is up and whether
    // a tail exists.
    const auto outcome = dialrules::NumberFieldKey(m_model.State(), c, static_cast<int>(Field()->text().size()),
                                                   m_model.inCall, m_tones.HasTail());
    switch (outcome) {
    case dialrules::KeyOutcome::Full: ShowBox(5014_msg); return false;
    case dialrules::KeyOutcome::Swallow: return false;
    case dialrules::KeyOutcome::Tone: {
        CardEngine& engine = m_engine;
        const char tone = c.toLatin1();
        // Sent without waiting for a reply, then falls through so the tone also appears in the
        // field.
        m_calls.Send([&engine, tone] { engine.SetDtmf(tone); });
        [[fallthrough]];
    }
    case dialrules::KeyOutcome::Pass:
        // Character 8 is treated as backspace.
        if (c == QChar(8)) {
            Field()->backspace();
        } else {
            // Typing while idle is bounded; during a call the field shows every tone sent.
            Field()->setMaxLength(IsTypingState(m_model.State()) ? kFieldChars : CallScreen::kUnlimited);
            Field()->end(false);
            Field()->insert(QString(c));
        }
        return true;
    }
    return false;
}

// ---- ShowCallState and the screen ---------------------------------------------------------

void TCall_managerform::MoveTo(CallState s)
{
    m_model.SetState(s);
    ShowCallState(s);
}

void TCall_managerform::ShowCallState(CallState s)
{
    // The shell hears the new state before the dialog is closed and the screen is redrawn.
    if (m_shell.postCallState)
        m_shell.postCallState(s);
    m_choices.CloseDialog();
    if (m_model.ApplyShowEffects(s) == PostDialEffect::DropPendingWait)
        m_tones.DropPendingWait();
    if (s == S::Idle) {
        m_currentNumber.clear();
        m_currentName.clear();
    }
    RedrawCallScreen(s);
    // Updated only after the redraw, so RedrawCallScreen can compare against the state shown
    // before.
    m_shownState = s;
}

void TCall_managerform::RedrawCallScreen(CallState s)
{
    // Read before ShowCallState updates it; the Dialling-to-Idle and Dialling-to-Active checks
    // below depend on it.
    const S previous = m_shownState;
    const bool emergency = m_isEmergency;
    const callscreen::Screen screen = callscreen::ScreenOf(s, emergency);
    m_keypad.ImButtonFuc->setVisible(screen.functionKey);
    m_screen.Show(screen);
    if (screen.controls)
        m_levels.SetControls(*screen.controls);
    if (s == S::Idle) {
        m_screen.RestartCount();
        // The earphone control stays off while there is no card, only a card found, or the device
        // is offline.
        m_levels.EnableEarphone(m_deviceState != DeviceState::NoCard && m_deviceState != DeviceState::CardFound &&
                                m_deviceState != DeviceState::Offline);
        if (previous == S::Dialling && !emergency)
            m_levels.RestoreEarLevel();
        // Cleared after ScreenOf and the level restore have used it, ready for the next dial.
        m_isEmergency = false;
        if (previous != S::Idle)
            m_screen.CallsEnded();
    } else if (s == S::Active) {
        if (previous == S::Dialling)
            m_levels.RestoreEarLevel();
        m_screen.CallConnected();
    }
}

// ---- Multi-call choices -------------------------------------------------------------------

void TCall_managerform::SendHoldCommand(int value)
{
    ClearIncomingNotice();
    // A negative value shows an error without sending anything to the card.
    if (value < 0) {
        ShowBox(2_msg);
        return;
    }
    CardEngine& engine = m_engine;
    m_calls.Run<int>([&engine, value] { return engine.SendChld(value); }, [this, value](int status) {
        if (!CardOk(status)) {
            ShowBox(2_msg);
            return;
        }
        PostDialEffect effect = PostDialEffect::None;
        const bool changed = m_model.UpdateAfterHold(value, effect);
        if (effect == PostDialEffect::Stop)
            m_tones.Stop();
        if (changed)
            ShowCallState(m_model.State());
        // Commands 1 and 2 change which calls remain, so the list indexes are read again.
        if (value == 1 || value == 2)
            RefreshCallIds();
    });
}

void TCall_managerform::EndMember(int row)
{
    // The conference list has two member rows, so any other row is ignored.
    if (row < 0 || row > 1)
        return;
    const auto member = row == 0 ? callmenus::Target::FirstMember : callmenus::Target::SecondMember;
    SendHoldCommand(callmenus::CommandValue(m_model, {10, member, false}));
}

void TCall_managerform::PrivateWith(int row)
{
    // The private choice applies only in the Conference state.
    if (row < 0 || row > 1 || m_model.State() != S::Conference)
        return;
    const auto member = row == 0 ? callmenus::Target::FirstMember : callmenus::Target::SecondMember;
    SendHoldCommand(callmenus::CommandValue(m_model, {20, member, false}));
}

// ---- The main window -------------------------------------------------------------------------

void TCall_managerform::ShowBox(MsgId text, BoxKind kind)
{
    ShowMessageBox(window(), GetString(text), kind);
}

void TCall_managerform::ShowPage()
{
    // Ignored when no showPage callback is set.
    if (m_shell.showPage)
        m_shell.showPage();
}

void TCall_managerform::ClearIncomingNotice()
{
    if (m_shell.clearIncomingCallNotice)
        m_shell.clearIncomingCallNotice();
}
