#include "voice/Ui_callmanager.h"

#include "controls/TImButton.h"
#include "controls/Theme.h"
#include "dataconn/ConnectionTexts.h"
#include "engine/card/CardEngine.h"
#include "platform/MessageIds.h"
#include "ui_common/DialogService.h"
#include "ui_common/FormSkin.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"
#include "voice/CallMenus.h"
#include "voice/Ui_callhangupmsg.h"
#include "voice/Ui_sendspecialdtmf.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSlider>

#include <utility>

using controls::TImButton;
namespace theme = controls::theme;
using S = CallState;

namespace {

constexpr int kDelayMs = 1000;
constexpr int kCallTimerMs = 1000;
// How often the call list is asked again when the modem refuses it.
constexpr int kCallListTries = 5;

// The engine's call results, read off the UI thread.
struct ListResult {
    int status = 0;
    std::vector<CallListEntry> calls;
};

std::vector<CallListEntry> ReadCallList(CardEngine& engine)
{
    std::vector<CallListEntry> calls;
    for (int attempt = 0; attempt < kCallListTries; ++attempt) {
        if ((engine.ListCalls(calls) & 0xffff) == 0)
            return calls;
    }
    return {};
}

QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

TCall_managerform::TCall_managerform(QWidget* parent, CardEngine& engine, std::filesystem::path volumeFile)
    : QWidget(parent)
    , m_engine(engine)
    , m_model([this](CallEntry::List type, const QDateTime& start, const std::string& number) {
        if (m_shell.addCallEntry)
            m_shell.addCallEntry(type, start, number);
    })
    , m_volumeFile(std::move(volumeFile))
    , m_star(platform::Clock::Duration(QApplication::doubleClickInterval()))
{
    setObjectName(QStringLiteral("TCall_managerform"));
    CreateControls();
    FillTexts();

    tmrDial.setSingleShot(true);
    tmrDial.setInterval(kDialTimeout);
    connect(&tmrDial, &QTimer::timeout, this, &TCall_managerform::tmrDialTimer);
    CallTimer.setInterval(kCallTimerMs);
    connect(&CallTimer, &QTimer::timeout, this, &TCall_managerform::CallTimerTimer);
    Delay.setSingleShot(true);
    Delay.setInterval(kDelayMs);
    connect(&Delay, &QTimer::timeout, this, &TCall_managerform::DelayTimer);
    for (QTimer* timer : {&StarSingleClkTimer, &StartSecondTimer, &StartThirdTimer}) {
        timer->setSingleShot(true);
        timer->setInterval(QApplication::doubleClickInterval());
    }
    connect(&StarSingleClkTimer, &QTimer::timeout, this, &TCall_managerform::StarSingleClkTimerTimer);
    connect(&StartSecondTimer, &QTimer::timeout, this, &TCall_managerform::StartSecondTimerTimer);
    connect(&StartThirdTimer, &QTimer::timeout, this, &TCall_managerform::StartThirdTimerTimer);

    // The levels of the file, or the first start's: the earphone at 3, the microphone at 2.
    if (const auto levels = m_volumeFile.Read()) {
        EarphoneTrackBar->setValue(levels->earLevelAtDial);
        MicrophoneTrackBar->setValue(levels->micLevel);
    } else {
        m_volumeFile.CreateDefaults();
        EarphoneTrackBar->setValue(3);
        MicrophoneTrackBar->setValue(2);
    }
    m_savedEarPosition = EarphoneTrackBar->value();
    m_savedMicPosition = MicrophoneTrackBar->value();
    ShowAudioPath();
}

TCall_managerform::~TCall_managerform() = default;

// ---- Controls ----------------------------------------------------------------------------

void TCall_managerform::CreateControls()
{
    setGeometry(0, 0, 640, 324);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::window);
    setPalette(palette);

    auto label = [this](const char* name, QRect geometry, qreal size, bool bold = false) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(geometry);
        l->setFont(theme::font(size, bold));
        return l;
    };
    CallTitleLabel = label("CallTitleLabel", {24, 12, 290, 22}, 11, true);
    CallStateLabel = label("CallStateLabel", {24, 40, 290, 22}, 10);
    CallStateLabel->setStyleSheet(QStringLiteral("color:%1").arg(theme::accent.name()));

    Memo1 = new QLineEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(24, 66, 290, 46);
    Memo1->setFont(theme::font(18, true));
    Memo1->setMaxLength(kFieldChars);
    Memo1->setContextMenuPolicy(Qt::NoContextMenu);
    Memo1->setStyleSheet(QStringLiteral("QLineEdit{background:%1;border:1px solid %2;border-radius:%3px;padding:0 8px;}")
                             .arg(theme::surface.name(), theme::border.name())
                             .arg(theme::cornerRadius));
    Memo1->installEventFilter(this);

    CallListView = new QListWidget(this);
    CallListView->setObjectName(QStringLiteral("CallListView"));
    CallListView->setGeometry(24, 66, 290, 46);
    CallListView->setFont(theme::font(10));
    CallListView->setContextMenuPolicy(Qt::CustomContextMenu);
    CallListView->hide();
    PopupMenu1 = new QMenu(this);
    HangupSel = PopupMenu1->addAction(QString());
    HoldItemSel = PopupMenu1->addAction(QString());
    connect(HangupSel, &QAction::triggered, this, &TCall_managerform::HangupSelClick);
    connect(HoldItemSel, &QAction::triggered, this, &TCall_managerform::HoldItemSelClick);
    connect(CallListView, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(CallListView->mapToGlobal(at)); });
    connect(CallListView, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            CallListView->setToolTip(GetString(5027_msg) + QStringLiteral(" ") + QString::number(row + 1) +
                                     QStringLiteral(":") + CallListView->item(row)->text());
    });

    HoldCallLable = label("HoldCallLable", {24, 118, 290, 20}, 9);
    HoldCallLable->setStyleSheet(QStringLiteral("color:%1").arg(theme::textMuted.name()));
    CallTimeLabel = label("CallTimeLabel", {24, 140, 290, 20}, 9);
    CallTimeLabel->hide();
    SpicalDTMF = label("SpicalDTMF", {24, 162, 290, 20}, 9);
    SpicalDTMF->setStyleSheet(QStringLiteral("color:%1").arg(theme::textMuted.name()));
    AudioPathLabel = label("AudioPathLabel", {24, 184, 290, 54}, 8);
    AudioPathLabel->setWordWrap(true);
    AudioPathLabel->setStyleSheet(QStringLiteral("QLabel{color:%1;background:%2;border-radius:%3px;padding:4px 6px;}")
                                      .arg(theme::text.name(), theme::accentSoft.name())
                                      .arg(theme::cornerRadius));

    EarphoneLabel = label("EarphoneLabel", {24, 246, 100, 20}, 9);
    EarphoneTrackBar = new QSlider(Qt::Horizontal, this);
    EarphoneTrackBar->setObjectName(QStringLiteral("EarphoneTrackBar"));
    EarphoneTrackBar->setGeometry(124, 246, 190, 22);
    EarphoneTrackBar->setRange(0, 5);
    EarphoneTrackBar->setPageStep(1);
    EarphoneTrackBar->setTickPosition(QSlider::TicksBelow);
    EarphoneTrackBar->setEnabled(false);
    EarphoneTrackBar->installEventFilter(this);
    MicrophoneTrackBar = new QSlider(Qt::Horizontal, this);
    MicrophoneTrackBar->setObjectName(QStringLiteral("MicrophoneTrackBar"));
    MicrophoneTrackBar->setGeometry(124, 272, 190, 22);
    MicrophoneTrackBar->setRange(0, 3);
    MicrophoneTrackBar->setEnabled(false);
    MicrophoneTrackBar->hide();
    MicrophoneTrackBar->installEventFilter(this);
    MuteCheckBox = new QCheckBox(this);
    MuteCheckBox->setObjectName(QStringLiteral("MuteCheckBox"));
    MuteCheckBox->setGeometry(24, 278, 290, 22);
    MuteCheckBox->setFont(theme::font(9));
    MuteCheckBox->setEnabled(false);
    connect(MuteCheckBox, &QCheckBox::clicked, this, &TCall_managerform::MuteCheckBoxClick);

    // The keypad.
    constexpr int kKeyLeft = 352;
    constexpr int kKeyTop = 12;
    constexpr int kKeyWidth = 78;
    constexpr int kKeyHeight = 40;
    constexpr int kGap = 8;
    const char* keys = "123456789*0#";
    for (int i = 0; i < 12; ++i) {
        auto* button = new TImButton(this, TImButton::Look::Secondary);
        const QChar key = QLatin1Char(keys[i]);
        button->setText(QString(key));
        button->setFont(theme::font(14, true));
        button->setGeometry(kKeyLeft + (i % 3) * (kKeyWidth + kGap), kKeyTop + (i / 3) * (kKeyHeight + kGap),
                            kKeyWidth, kKeyHeight);
        button->setFocusPolicy(Qt::NoFocus);
        if (key == QLatin1Char('*')) {
            ImButtonStar = button;
            button->setObjectName(QStringLiteral("ImButtonStar"));
            connect(button, &QAbstractButton::clicked, this, &TCall_managerform::ImButtonStarClick);
        } else if (key == QLatin1Char('#')) {
            ImButtonHash = button;
            button->setObjectName(QStringLiteral("ImButtonHash"));
            connect(button, &QAbstractButton::clicked, this, [this] { KeypadClick(QLatin1Char('#')); });
        } else {
            ImButtonDigits[static_cast<std::size_t>(key.digitValue())] = button;
            button->setObjectName(QStringLiteral("ImButton") + key);
            connect(button, &QAbstractButton::clicked, this, [this, key] { KeypadClick(key); });
        }
    }
    const int buttonsTop = kKeyTop + 4 * (kKeyHeight + kGap) + 4;
    ImButtonDial = new TImButton(this, TImButton::Look::Primary);
    ImButtonDial->setObjectName(QStringLiteral("ImButtonDial"));
    ImButtonDial->setGeometry(kKeyLeft, buttonsTop, kKeyWidth + kKeyWidth / 2 + kGap / 2, kKeyHeight);
    ImButtonDial->setEnabled(false);
    connect(ImButtonDial, &QAbstractButton::clicked, this, &TCall_managerform::ImButtonDialClick);
    ImButtonHangup = new TImButton(this, TImButton::Look::Primary);
    ImButtonHangup->setObjectName(QStringLiteral("ImButtonHangup"));
    ImButtonHangup->setGeometry(ImButtonDial->geometry().right() + 1 + kGap, buttonsTop,
                                kKeyWidth + kKeyWidth / 2 + kGap / 2, kKeyHeight);
    ImButtonHangup->setStyleSheet(QString());
    connect(ImButtonHangup, &QAbstractButton::clicked, this, &TCall_managerform::ImButtonHangupClick);
    ImButtonDelete = new TImButton(this, TImButton::Look::Secondary);
    ImButtonDelete->setObjectName(QStringLiteral("ImButtonDelete"));
    ImButtonDelete->setGeometry(kKeyLeft, buttonsTop + kKeyHeight + kGap, kKeyWidth + kKeyWidth / 2 + kGap / 2, 32);
    connect(ImButtonDelete, &QAbstractButton::clicked, this, &TCall_managerform::ImButtonDeleteClick);
    ImButtonFuc = new TImButton(this, TImButton::Look::Secondary);
    ImButtonFuc->setObjectName(QStringLiteral("ImButtonFuc"));
    ImButtonFuc->setGeometry(ImButtonHangup->x(), buttonsTop + kKeyHeight + kGap, ImButtonHangup->width(), 32);
    ImButtonFuc->hide();
    connect(ImButtonFuc, &QAbstractButton::clicked, this, &TCall_managerform::ImButtonFucClick);
    for (TImButton* button : {ImButtonDial, ImButtonHangup, ImButtonDelete, ImButtonFuc}) {
        button->setFont(theme::font(10, true));
        button->setFocusPolicy(Qt::NoFocus);
    }

    std::vector<SkinBinding> bindings;
    for (QWidget* control : findChildren<QWidget*>()) {
        if (!control->objectName().isEmpty() && !control->objectName().startsWith(QLatin1String("qt_")))
            bindings.push_back({SkinKey("CALLMANAGER", control), control});
    }
    ApplyStartupSkin(bindings);
}

void TCall_managerform::FillTexts()
{
    setWindowTitle(GetString(1004_msg));
    CallTitleLabel->setText(GetString(5016_msg));
    HangupSel->setText(GetString(5047_msg));
    HoldItemSel->setText(GetString(5028_msg));
    ImButtonDial->setText(GetString(7004_msg));
    ImButtonHangup->setText(GetString(5049_msg));
    ImButtonDelete->setText(GetString(5050_msg));
    ImButtonFuc->setText(GetString(5051_msg));
    EarphoneLabel->setText(GetString(5052_msg));
    MuteCheckBox->setText(GetString(5053_msg));
}

void TCall_managerform::ShowAudioPath()
{
    // A call's voice is not carried by this program: say where it goes, or that it goes nowhere here.
    const VoiceAudioPath path = m_engine.AudioPath();
    AudioPathLabel->setText(GetString(path == VoiceAudioPath::ModemSoundDevice ? 5055_msg : 5054_msg));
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

DeviceState TCall_managerform::Device() const
{
    return m_deviceState;
}

void TCall_managerform::DeviceStateChanged(DeviceState state)
{
    m_deviceState = state;
    switch (state) {
    case DeviceState::NoCard:
    case DeviceState::Offline:
        // The calls are gone with the card: no records.
        StopPostDial();
        m_model.SetState(S::Idle);
        ShowCallState(S::Idle);
        ImButtonDial->setEnabled(false);
        EarphoneTrackBar->setEnabled(false);
        break;
    case DeviceState::CardFound: ImButtonDial->setEnabled(true); break;
    case DeviceState::CheckingMode:
    case DeviceState::PinRequired:
    case DeviceState::PukRequired:
        EarphoneTrackBar->setEnabled(true);
        ImButtonDial->setEnabled(true);
        break;
    case DeviceState::Online:
    case DeviceState::SimBlocked:
        ReadEarphoneLevel();
        EarphoneTrackBar->setEnabled(true);
        ImButtonDial->setEnabled(true);
        break;
    case DeviceState::SimAccepted:
    case DeviceState::Ready: LoadLevels(); break;
    default: break;
    }
    ShowAudioPath();
}

bool TCall_managerform::IsEmergencyNumber(const QString& number) const
{
    return m_shell.isEmergency && m_shell.isEmergency(number.left(kFieldChars));
}

QString TCall_managerform::TypedNumber() const
{
    return IsTypingState(m_model.State()) ? Memo1->text() : QString();
}

// ---- Dialling ----------------------------------------------------------------------------

void TCall_managerform::DialNumber(const QString& number)
{
    if (m_model.State() == S::Idle)
        DialFromIdle(number);
    else if (m_model.State() == S::Held || m_model.State() == S::HeldConference)
        DialAdditional(number);
}

bool TCall_managerform::PrepareDial(const QString& text, bool fromIdle)
{
    m_awaitingWaitKey = false;
    const dialrules::PostDialSplit split = dialrules::SplitPostDial(text);
    m_hasDtmfTail = split.HasTail();
    m_dtmfTail = split.tail;
    m_dialledPart = m_hasDtmfTail ? split.dialled : QString();
    SpicalDTMF->setText(m_dtmfTail);
    if (text.isEmpty()) {
        if (fromIdle && m_shell.openDialledCalls)
            m_shell.openDialledCalls();
        return false;
    }
    if (!dialrules::IsDialText(text)) {
        ShowBox(5002_msg, BoxKind::Error);
        if (fromIdle) {
            m_model.SetState(S::Idle);
            ShowCallState(S::Idle);
        }
        return false;
    }
    m_isEmergency = IsEmergencyNumber(text);
    const dialrules::Gate gate = dialrules::DeviceGate(Device(), m_isEmergency);
    if (!gate.allowed) {
        if (gate.message)
            ShowBox(*gate.message, BoxKind::Error);
        return false;
    }
    m_currentNumber = text;
    m_currentName = m_shell.nameOf ? m_shell.nameOf(text) : QString();
    CallSlot scratch;
    scratch.recordType = CallEntry::Dialled;
    scratch.number = text.left(kFieldChars).toStdString();
    scratch.name = m_currentName.left(kFieldChars).toStdString();
    scratch.slotStatus = CallSlot::NotConnected;
    const int slot = m_model.AddSlot(scratch);
    if (slot == -1) {
        ShowMessageBox(window(), GetString(5026_msg), BoxKind::Information);
        return false;
    }
    m_model.activeSlot = slot;
    if (!m_currentName.isEmpty()) {
        Memo1->setText(m_currentName);
    } else {
        m_currentName = m_currentNumber;
        Memo1->setText(m_currentNumber);
    }
    return true;
}

void TCall_managerform::DialFromIdle(const QString& text)
{
    if (m_dialPending || !PrepareDial(text, true))
        return;
    if (Device() == DeviceState::Ready)
        SetDialLevel();
    const QString number = m_hasDtmfTail ? m_dialledPart : text;
    if (m_hasDtmfTail)
        Memo1->setText(m_dialledPart);
    CheckEarPhone([this, number] {
        m_dialPending = true;
        CardEngine& engine = m_engine;
        m_calls.Run<int>([&engine, number = number.toStdString()] { return engine.Dial(number); },
                         [this](int status) {
                             m_dialPending = false;
                             if ((status & 0xffff) != 0) {
                                 m_model.SetState(S::Idle);
                                 ShowCallState(S::Idle);
                                 return;
                             }
                             if (m_shell.showPage)
                                 m_shell.showPage();
                             Memo1->end(false);
                             m_model.SetState(S::Dialling);
                             ShowCallState(S::Dialling);
                             tmrDial.start();
                             if (const auto early = std::exchange(m_earlyDialResult, std::nullopt))
                                 DialResult(*early);
                         });
    });
}

void TCall_managerform::DialAdditional(const QString& text)
{
    if (m_dialPending || !PrepareDial(text, false))
        return;
    const QString number = m_hasDtmfTail ? m_dialledPart : text;
    const S next = m_model.State() == S::Held ? S::DiallingWithHeld : S::DiallingWithHeldConference;
    m_dialPending = true;
    CardEngine& engine = m_engine;
    m_calls.Run<int>([&engine, number = number.toStdString()] { return engine.Dial(number); },
                     [this, next](int status) {
                         m_dialPending = false;
                         if ((status & 0xffff) != 0) {
                             // The attempt is recorded as dialled.
                             DialEnded();
                             ShowBox(5008_msg, BoxKind::Error);
                             return;
                         }
                         tmrDial.start();
                         if (m_shell.showPage)
                             m_shell.showPage();
                         Memo1->end(false);
                         m_model.SetState(next);
                         ShowCallState(next);
                         if (const auto early = std::exchange(m_earlyDialResult, std::nullopt))
                             DialResult(*early);
                     });
}

void TCall_managerform::CheckEarPhone(std::function<void()> next)
{
    CardEngine& engine = m_engine;
    struct Plug {
        int status;
        std::uint8_t plugged;
    };
    m_calls.Run<Plug>(
        [&engine] {
            std::uint8_t plugged = 1;
            const int status = engine.CheckEarPhone(plugged);
            return Plug{status, plugged};
        },
        [this, next = std::move(next)](Plug plug) {
            if ((plug.status & 0xffff) != 0) {
                ShowBox(2_msg, BoxKind::Error);
            } else if (plug.plugged == 0 && !m_earphoneNotice) {
                auto* notice = new TMessageBoxForm(window(), BoxKind::Error, QString::fromLatin1(MSG_BUTTON_NOMODAL));
                SetMessageText(notice, GetString(5013_msg));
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
    if (result == 0) {
        DialEnded();
    } else if (result == 1) {
        if (m_hasDtmfTail && m_model.inCall)
            StartPostDialSender();
        DialConnected();
    } else {
        DialEnded();
        ShowBox(5008_msg, BoxKind::Error);
    }
}

void TCall_managerform::tmrDialTimer()
{
    tmrDial.stop();
    DialEnded();
}

void TCall_managerform::DialEnded()
{
    tmrDial.stop();
    m_model.RecordCall(m_model.activeSlot);
    m_model.activeSlot = -1;
    const S next = CallModel::AfterDialEnded(m_model.State());
    m_model.SetState(next);
    ShowCallState(next);
}

void TCall_managerform::DialConnected()
{
    tmrDial.stop();
    if (CallSlot* slot = m_model.activeSlot >= 0 ? &m_model.Slot(m_model.activeSlot) : nullptr; slot && slot->Used()) {
        slot->recordType = CallEntry::Dialled;
        slot->slotStatus = CallSlot::Connected;
        slot->startTime = QDateTime::currentDateTime();
    }
    const S next = CallModel::AfterDialConnected(m_model.State());
    m_model.SetState(next);
    ShowCallState(next);
    CardEngine& engine = m_engine;
    m_calls.Run<std::vector<CallListEntry>>([&engine] { return ReadCallList(engine); },
                                            [this](std::vector<CallListEntry> list) { m_model.AssignCallIds(list); });
}

void TCall_managerform::AbortDial()
{
    CardEngine& engine = m_engine;
    m_calls.Run<int>([&engine] { return engine.AbortDial(); }, [this](int status) {
        if ((status & 0xffff) != 0) {
            ShowBox(5008_msg, BoxKind::Error);
            return;
        }
        if (!IsDialling(m_model.State()))
            return;
        tmrDial.stop();
        DialEnded();
    });
}

// ---- Incoming calls and answering ---------------------------------------------------------

void TCall_managerform::IncomingCall(const std::string& numberText)
{
    const QString number = Utf8(numberText);
    const auto step = m_model.IncomingNotice();
    if (!step)
        return;
    if (!step->repeated && !number.isEmpty() && m_model.HasNumber(number.left(kFieldChars).toStdString()))
        return;
    const bool silent = m_shell.connectionState && m_shell.connectionState() == ConnectionState::Dialling;
    ShowIncoming(number, step->state, step->repeated, silent);
}

void TCall_managerform::ShowIncoming(const QString& number, CallState next, bool repeated, bool silent)
{
    m_currentNumber = number;
    m_currentName = number.isEmpty() ? GetString(5015_msg) : (m_shell.nameOf ? m_shell.nameOf(number) : QString());
    const QString fieldText = (m_currentName.isEmpty() ? m_currentNumber : m_currentName).left(kFieldChars);
    m_model.SetState(next);
    if (!silent) {
        if (m_shell.showPage)
            m_shell.showPage();
        Memo1->setText(fieldText);
        Memo1->end(false);
    }
    if (repeated && IsRingingState(m_shownState)) {
        if (const CallSlot* slot = m_model.SlotOf(m_model.incomingSlot)) {
            CallSlot& incoming = m_model.Slot(m_model.incomingSlot);
            incoming.number = number.left(kFieldChars).toStdString();
            incoming.name = m_currentName.left(kFieldChars).toStdString();
            (void)slot;
        }
        if (!silent && m_shell.showIncomingCallNotice)
            m_shell.showIncomingCallNotice(fieldText, true);
        return;
    }
    CallSlot scratch;
    scratch.number = number.left(kFieldChars).toStdString();
    scratch.name = m_currentName.left(kFieldChars).toStdString();
    scratch.recordType = CallEntry::Missed;
    scratch.slotStatus = CallSlot::NotConnected;
    const int slot = m_model.AddSlot(scratch);
    if (slot == -1) {
        ShowMessageBox(window(), GetString(5026_msg), BoxKind::Information);
        return;
    }
    m_model.incomingSlot = slot;
    if (silent)
        return;
    ShowCallState(next);
    if (m_shell.showIncomingCallNotice)
        m_shell.showIncomingCallNotice(fieldText, false);
}

void TCall_managerform::Answer()
{
    if (m_shell.clearIncomingCallNotice)
        m_shell.clearIncomingCallNotice();
    CardEngine& engine = m_engine;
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
            if ((status & 0xffff) == 0)
                list = ReadCallList(engine);
            return Answered{status, result, std::move(list)};
        },
        [this](Answered answered) {
            if ((answered.status & 0xffff) != 0)
                return;
            if (answered.result == 1) {
                const auto next = CallModel::AfterAnswered(m_model.State());
                if (!next)
                    return;
                m_model.activeSlot = m_model.incomingSlot;
                m_model.incomingSlot = -1;
                m_model.Connect(m_model.activeSlot);
                m_model.AssignCallIds(answered.list);
                m_model.SetState(*next);
                ShowCallState(*next);
                return;
            }
            if (const auto next = CallModel::AfterAnswerFailed(m_model.State()))
                m_model.SetState(*next);
            m_model.RecordIncomingAsReceived();
            m_model.incomingSlot = -1;
            ShowCallState(m_model.State());
            if (answered.result == 2)
                ShowBox(5009_msg, BoxKind::Error);
        });
}

// ---- Engine events -----------------------------------------------------------------------

void TCall_managerform::EngineCallConnected()
{
    if (m_shell.clearIncomingCallNotice)
        m_shell.clearIncomingCallNotice();
    if (m_model.incomingSlot == -1)
        return;
    m_model.activeSlot = m_model.incomingSlot;
    m_model.incomingSlot = -1;
    m_model.Connect(m_model.activeSlot);
    m_model.SetState(S::Active);
    ShowCallState(S::Active);
    CardEngine& engine = m_engine;
    m_calls.Run<std::vector<CallListEntry>>([&engine] { return ReadCallList(engine); },
                                            [this](std::vector<CallListEntry> list) { m_model.AssignCallIds(list); });
}

void TCall_managerform::EngineCallMissed()
{
    m_dialogSuperseded = true;
    if (m_model.incomingSlot == -1 && !IsRingingState(m_model.State()))
        return;
    if (m_shell.showMissedCallNotice)
        m_shell.showMissedCallNotice();
    m_model.Missed();
    ShowCallState(m_model.State());
}

void TCall_managerform::EngineCallReleased()
{
    m_dialogSuperseded = true;
    if (m_model.State() == S::Idle)
        return;
    if (m_model.CallCount() <= 1) {
        ApplyRelease(m_model.activeSlot);
        return;
    }
    // Several calls: the modem's call list tells which one ended; without it, the active one.
    ++m_releasesPending;
    CardEngine& engine = m_engine;
    m_calls.Run<ListResult>(
        [&engine] {
            ListResult result;
            result.status = engine.ListCalls(result.calls);
            return result;
        },
        [this](ListResult list) {
            --m_releasesPending;
            const int gone = (list.status & 0xffff) == 0 ? m_model.GoneSlot(list.calls) : -1;
            ApplyRelease(gone == -1 ? m_model.activeSlot : gone);
            if (m_releasesPending == 0 && std::exchange(m_idleAfterRelease, false))
                EngineCallIdle();
        });
}

void TCall_managerform::ApplyRelease(int r)
{
    if (m_model.State() == S::Idle)
        return;
    if (r == m_model.activeSlot)
        StopPostDial();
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
    StopPostDial();
    m_model.SetState(S::Idle);
    ShowCallState(S::Idle);
}

void TCall_managerform::EndAllCalls()
{
    if (m_shell.clearIncomingCallNotice)
        m_shell.clearIncomingCallNotice();
    CardEngine& engine = m_engine;
    m_calls.Run<int>([&engine] { return engine.Hangup(); }, [this](int status) {
        if ((status & 0xffff) != 0) {
            ShowBox(5010_msg, BoxKind::Error);
            return;
        }
        StopPostDial();
        m_model.RecordAllCalls();
        m_model.SetState(S::Idle);
        ShowCallState(S::Idle);
    });
}

// ---- Buttons ------------------------------------------------------------------------------

void TCall_managerform::ImButtonDialClick()
{
    const S state = m_model.State();
    if (state == S::Ringing || state == S::ActiveWaiting || state == S::HeldRinging || state == S::ActiveHeldWaiting ||
        state == S::ConferenceWaiting) {
        if (m_shell.clearIncomingCallNotice)
            m_shell.clearIncomingCallNotice();
    }
    FieldFocus();
    if (m_awaitingWaitKey && m_model.inCall) {
        ContinueAfterWait();
        return;
    }
    switch (state) {
    case S::Idle: DialFromIdle(Memo1->text()); break;
    case S::Ringing: CheckEarPhone([this] { Answer(); }); break;
    case S::HeldRinging:
    case S::HeldConferenceRinging: Answer(); break;
    case S::Held:
    case S::HeldConference: DialAdditional(Memo1->text()); break;
    case S::ActiveWaiting:
    case S::ConferenceWaiting:
    case S::ActiveHeld:
    case S::ActiveHeldWaiting: DialChoices(); break;
    default: break;
    }
}

void TCall_managerform::ImButtonHangupClick()
{
    const S state = m_model.State();
    if (state == S::Idle)
        Memo1->clear();
    if (state == S::Ringing || state == S::ActiveWaiting || state == S::HeldRinging || state == S::ActiveHeldWaiting ||
        state == S::ConferenceWaiting) {
        if (m_shell.clearIncomingCallNotice)
            m_shell.clearIncomingCallNotice();
    }
    FieldFocus();
    switch (state) {
    case S::Idle: break;
    case S::Dialling:
    case S::DiallingWithHeld:
    case S::DiallingWithHeldConference: AbortDial(); break;
    case S::Ringing:
    case S::Active: EndAllCalls(); break;
    case S::Held:
        if (AskMessageBox(window(), GetString(5034_msg) + QStringLiteral("?"), BoxKind::Question) == 1)
            EndAllCalls();
        break;
    default: HangupChoices(); break;
    }
}

void TCall_managerform::ImButtonDeleteClick()
{
    if (m_awaitingWaitKey && m_model.inCall)
        return;
    PostToField(QChar(8));
}

void TCall_managerform::KeypadClick(QChar c)
{
    if (m_awaitingWaitKey && m_model.inCall)
        return;
    PostToField(c);
}

void TCall_managerform::FieldFocus()
{
    const bool mainEnabled = !m_shell.mainWindowEnabled || m_shell.mainWindowEnabled();
    if (Memo1->isVisible() && mainEnabled)
        Memo1->setFocus();
}

void TCall_managerform::PostToField(QChar c)
{
    FieldFocus();
    Memo1KeyChar(c);
}

bool TCall_managerform::Memo1KeyChar(QChar c)
{
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
        ImButtonDialClick();
        return false;
    }
    const auto outcome = dialrules::NumberFieldKey(m_model.State(), c, static_cast<int>(Memo1->text().size()),
                                                   m_model.inCall, m_hasDtmfTail);
    switch (outcome) {
    case dialrules::KeyOutcome::Full: ShowBox(5014_msg, BoxKind::Error); return false;
    case dialrules::KeyOutcome::Swallow: return false;
    case dialrules::KeyOutcome::Tone: {
        CardEngine& engine = m_engine;
        const char tone = c.toLatin1();
        m_calls.Send([&engine, tone] { engine.SetDtmf(tone); });
        [[fallthrough]];
    }
    case dialrules::KeyOutcome::Pass:
        if (c == QChar(8)) {
            Memo1->backspace();
        } else {
            // Typing while idle is bounded; during a call the field shows every tone sent.
            Memo1->setMaxLength(IsTypingState(m_model.State()) ? kFieldChars : 32767);
            Memo1->end(false);
            Memo1->insert(QString(c));
        }
        return true;
    }
    return false;
}

bool TCall_managerform::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EarphoneTrackBar || watched == MicrophoneTrackBar) {
        // The wheel moves nothing; a level is sent once the mouse button or the key is let go.
        if (event->type() == QEvent::Wheel)
            return true;
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease) {
            auto* bar = static_cast<QSlider*>(watched);
            QTimer::singleShot(0, this, [this, bar] {
                if (bar == EarphoneTrackBar)
                    EarphoneLevelChosen(bar->value());
                else
                    MicrophoneLevelChosen(bar->value());
            });
        }
        return false;
    }
    if (watched != Memo1 || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Memo1KeyChar(QLatin1Char('\r')); return true;
    case Qt::Key_Backspace: Memo1KeyChar(QChar(8)); return true;
    case Qt::Key_Delete: return !IsTypingState(m_model.State());
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: return false;
    default: break;
    }
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut))
        return true;
    const QString text = key->text();
    if (text.size() == 1 && text[0].isPrint())
        Memo1KeyChar(text[0]);
    return true;
}

void TCall_managerform::ImButtonStarClick()
{
    if (m_awaitingWaitKey && m_model.inCall)
        return;
    const StarKeyCounter::Step step = m_star.Click(platform::clock().now());
    if (step.start == StarKeyCounter::Timer::None && !step.post)
        return;  // too late after the click before
    StarSingleClkTimer.stop();
    StartSecondTimer.stop();
    StartThirdTimer.stop();
    switch (step.start) {
    case StarKeyCounter::Timer::Single: StarSingleClkTimer.start(); break;
    case StarKeyCounter::Timer::Second: StartSecondTimer.start(); break;
    case StarKeyCounter::Timer::Third: StartThirdTimer.start(); break;
    case StarKeyCounter::Timer::None: break;
    }
    if (step.post)
        PostToField(*step.post);
}

void TCall_managerform::StarSingleClkTimerTimer()
{
    StarSingleClkTimer.stop();
    PostToField(m_star.Fired(StarKeyCounter::Timer::Single));
}

void TCall_managerform::StartSecondTimerTimer()
{
    StartSecondTimer.stop();
    PostToField(m_star.Fired(StarKeyCounter::Timer::Second));
}

void TCall_managerform::StartThirdTimerTimer()
{
    StartThirdTimer.stop();
    PostToField(m_star.Fired(StarKeyCounter::Timer::Third));
}

// ---- ShowCallState and the screen ---------------------------------------------------------

void TCall_managerform::ShowCallState(CallState s)
{
    if (m_shell.postCallState)
        m_shell.postCallState(s);
    if (m_optionDialog)
        m_optionDialog->CloseFromOutside();
    if (m_model.ApplyShowEffects(s) == PostDialEffect::DropPendingWait)
        DropPendingWait();
    if (s == S::Idle) {
        m_currentNumber.clear();
        m_currentName.clear();
    }
    RedrawCallScreen(s);
    m_shownState = s;
}

QString TCall_managerform::NameOrNumber(int slot) const
{
    const CallSlot* call = m_model.SlotOf(slot);
    if (!call)
        return {};
    return Utf8(call->name.empty() ? call->number : call->name);
}

QString TCall_managerform::HeldText(CallState s) const
{
    switch (s) {
    case S::Held:
    case S::DiallingWithHeld:
    case S::HeldRinging:
    case S::ActiveHeld:
    case S::ActiveHeldWaiting:
    case S::ConferenceWithHeld: return GetString(5048_msg) + NameOrNumber(m_model.heldSlot);
    case S::ActiveWithHeldConference:
    case S::HeldConference:
    case S::DiallingWithHeldConference:
    case S::HeldConferenceRinging: return GetString(5048_msg) + GetString(5023_msg);
    default: return {};
    }
}

void TCall_managerform::SetVolumeControls(std::optional<bool> mic, std::optional<bool> ear, std::optional<bool> mute)
{
    if (mic)
        MicrophoneTrackBar->setEnabled(*mic);
    if (ear)
        EarphoneTrackBar->setEnabled(*ear);
    if (mute)
        MuteCheckBox->setEnabled(*mute);
}

void TCall_managerform::ShowTimeLabel(int slot)
{
    const CallSlot* call = m_model.SlotOf(slot);
    if (call && call->slotStatus == CallSlot::Connected) {
        CallTimeLabel->setText(GetString(5001_msg) + FormatDuration(static_cast<std::uint32_t>(call->connectedSeconds)));
        CallTimeLabel->show();
    } else {
        CallTimeLabel->hide();
    }
}

void TCall_managerform::RedrawCallScreen(CallState s)
{
    const S previous = m_shownState;
    const bool emergency = m_isEmergency;
    auto showField = [this](const QString& text, bool limited = true) {
        CallListView->hide();
        Memo1->show();
        Memo1->setMaxLength(limited ? kFieldChars : 32767);
        Memo1->setText(text);
        Memo1->end(false);
    };
    auto showMembers = [this](bool holdItem) {
        CallListView->clear();
        CallListView->setToolTip(QString());
        for (int member : m_model.memberSlots) {
            if (member != -1)
                CallListView->addItem(NameOrNumber(member));
        }
        Memo1->hide();
        CallListView->show();
        HoldItemSel->setVisible(holdItem);
    };
    auto keepField = [this] {
        CallListView->hide();
        Memo1->show();
    };
    const QString held = HeldText(s);
    HoldCallLable->setText(held);
    ImButtonFuc->setVisible(s != S::Idle && s != S::Dialling && s != S::Ringing);

    switch (s) {
    case S::Idle:
        SpicalDTMF->clear();
        m_remainder = 0;
        m_lastTick = platform::clock().now();
        showField(QString());
        EarphoneTrackBar->setEnabled(Device() != DeviceState::NoCard && Device() != DeviceState::CardFound &&
                                     Device() != DeviceState::Offline);
        if (previous == S::Dialling && !emergency)
            RestoreEarLevel();
        m_isEmergency = false;
        if (previous != S::Idle) {
            CallTimer.stop();
            CallTimeLabel->hide();
            CallStateLabel->setText(GetString(5003_msg));
            Delay.start();
        }
        break;
    case S::Dialling:
        CallStateLabel->setText(GetString(emergency ? 5005_msg : 5004_msg));
        keepField();
        SetVolumeControls(false, false, false);
        break;
    case S::Ringing:
        CallStateLabel->setText(GetString(5007_msg));
        showField(NameOrNumber(m_model.incomingSlot));
        SetVolumeControls(false, true, false);
        break;
    case S::Active:
        CallStateLabel->setText(GetString(5006_msg));
        showField(NameOrNumber(m_model.activeSlot), false);
        ShowTimeLabel(m_model.activeSlot);
        SetVolumeControls(true, true, true);
        if (previous == S::Dialling)
            RestoreEarLevel();
        if (!CallTimer.isActive()) {
            CallTimer.start();
            m_lastTick = platform::clock().now();
        } else if (const CallSlot* call = m_model.SlotOf(m_model.activeSlot); call && call->connectedSeconds == 0) {
            m_lastTick = platform::clock().now();
        }
        break;
    case S::ActiveWaiting:
        CallStateLabel->setText(GetString(5021_msg));
        showField(NameOrNumber(m_model.incomingSlot));
        CallTimeLabel->hide();
        break;
    case S::Held:
        CallStateLabel->setText(GetString(5022_msg));
        showField(QString());
        CallTimeLabel->hide();
        SpicalDTMF->clear();
        SetVolumeControls(false, true, false);
        break;
    case S::DiallingWithHeld:
    case S::DiallingWithHeldConference:
        CallStateLabel->setText(GetString(emergency ? 5005_msg : 5004_msg));
        keepField();
        SetVolumeControls(false, false, false);
        break;
    case S::HeldRinging:
        CallStateLabel->setText(GetString(5007_msg));
        showField(NameOrNumber(m_model.incomingSlot));
        CallTimeLabel->hide();
        break;
    case S::ActiveHeld:
    case S::ActiveWithHeldConference:
        CallStateLabel->setText(GetString(5006_msg));
        showField(NameOrNumber(m_model.activeSlot), false);
        ShowTimeLabel(m_model.timerSlot);
        SetVolumeControls(true, true, true);
        break;
    case S::ActiveHeldWaiting:
    case S::ConferenceWaiting:
    case S::HeldConferenceRinging:
        CallStateLabel->setText(GetString(5021_msg));
        keepField();
        CallTimeLabel->hide();
        break;
    case S::Conference:
        CallStateLabel->setText(GetString(5023_msg));
        showMembers(true);
        ShowTimeLabel(m_model.timerSlot);
        break;
    case S::ConferenceWithHeld:
        CallStateLabel->setText(GetString(5023_msg));
        showMembers(false);
        ShowTimeLabel(m_model.timerSlot);
        break;
    case S::HeldConference:
        CallStateLabel->setText(GetString(5022_msg));
        showField(QString());
        CallTimeLabel->hide();
        SpicalDTMF->clear();
        SetVolumeControls(false, true, false);
        break;
    }
    if (s == S::ConferenceWaiting || s == S::HeldConferenceRinging) {
        // A waiting call beside a conference: the list stays as it was.
        if (CallListView->count() > 0 && Memo1->isHidden())
            CallListView->show();
    }
}

void TCall_managerform::DelayTimer()
{
    Delay.stop();
    if (m_model.State() == S::Idle)
        CallStateLabel->clear();
}

void TCall_managerform::CallTimerTimer()
{
    const auto now = platform::clock().now();
    const std::int64_t elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - m_lastTick).count() + m_remainder;
    m_remainder = elapsed % 1000;
    m_model.AddConnectedSeconds(static_cast<int>(elapsed / 1000));
    if (m_model.timerSlot >= 0)
        ShowTimeLabel(m_model.timerSlot);
    m_lastTick = now;
}

// ---- Post-dial tones -----------------------------------------------------------------------

void TCall_managerform::StartPostDialSender()
{
    m_sender = std::make_unique<SendSpecialDTMF>(m_engine, QPointer<TCall_managerform>(this), ++m_senderId,
                                                 m_dialledPart, m_dtmfTail);
}

void TCall_managerform::PostDialShowNumber(std::uint64_t sender, const QString& dialledPart, const QString& tail)
{
    if (sender != m_senderId || !m_sender)
        return;
    m_dialledPart = dialledPart;
    m_dtmfTail = tail;
    SpicalDTMF->setText(tail);
    Memo1->setMaxLength(32767);
    Memo1->setText(dialledPart);
    Memo1->end(false);
}

void TCall_managerform::PostDialWait(std::uint64_t sender, const QString& dialledPart, const QString& tail)
{
    if (sender != m_senderId || !m_sender)
        return;
    m_dialledPart = dialledPart;
    m_dtmfTail = tail;
    m_awaitingWaitKey = true;
    SpicalDTMF->setText(tail);
    Memo1->setText(tail);
    Memo1->end(false);
    m_sender.reset();
    if (tail.isEmpty())
        PostDialDone(sender);
}

void TCall_managerform::PostDialDone(std::uint64_t sender)
{
    if (sender != m_senderId)
        return;
    m_sender.reset();
    if (!m_dtmfTail.isEmpty())
        return;
    SpicalDTMF->clear();
    m_hasDtmfTail = false;
    m_awaitingWaitKey = false;
}

void TCall_managerform::ContinueAfterWait()
{
    const QString field = Memo1->text();
    if (field.isEmpty()) {
        m_awaitingWaitKey = false;
        return;
    }
    const QChar c = field.at(0);
    m_dialledPart.append(c);
    Memo1->setText(m_dialledPart);
    Memo1->end(false);
    if (c != QLatin1Char('+')) {
        CardEngine& engine = m_engine;
        const char tone = c.toLatin1();
        m_calls.Send([&engine, tone] { engine.SetDtmf(tone); });
    }
    m_awaitingWaitKey = false;
    if (m_dtmfTail.size() >= 2) {
        m_dtmfTail.remove(0, 1);
        StartPostDialSender();
    } else if (m_dtmfTail.size() == 1) {
        SpicalDTMF->clear();
        m_dtmfTail.clear();
        m_hasDtmfTail = false;
    }
}

void TCall_managerform::DropPendingWait()
{
    if (!m_awaitingWaitKey)
        return;
    m_awaitingWaitKey = false;
    m_hasDtmfTail = false;
    SpicalDTMF->clear();
    ++m_senderId;
    m_sender.reset();
}

void TCall_managerform::StopPostDial()
{
    if (m_awaitingWaitKey) {
        m_awaitingWaitKey = false;
        m_hasDtmfTail = false;
    } else if (m_sender) {
        m_sender->Terminate();
    }
    ++m_senderId;
    m_sender.reset();
    m_dtmfTail.clear();
    SpicalDTMF->clear();
}

// ---- Multi-call choices -------------------------------------------------------------------

void TCall_managerform::SendHoldCommand(int value)
{
    if (m_shell.clearIncomingCallNotice)
        m_shell.clearIncomingCallNotice();
    if (value < 0) {
        ShowBox(2_msg, BoxKind::Error);
        return;
    }
    CardEngine& engine = m_engine;
    m_calls.Run<int>([&engine, value] { return engine.SendChld(value); }, [this, value](int status) {
        if ((status & 0xffff) != 0) {
            ShowBox(2_msg, BoxKind::Error);
            return;
        }
        PostDialEffect effect = PostDialEffect::None;
        const bool changed = m_model.UpdateAfterHold(value, effect);
        if (effect == PostDialEffect::Stop)
            StopPostDial();
        if (changed)
            ShowCallState(m_model.State());
        if (value == 1 || value == 2) {
            CardEngine& card = m_engine;
            m_calls.Run<std::vector<CallListEntry>>([&card] { return ReadCallList(card); },
                                                    [this](std::vector<CallListEntry> list) { m_model.AssignCallIds(list); });
        }
    });
}

int TCall_managerform::MemberCallValue(int base, int member) const
{
    const CallSlot* slot = m_model.SlotOf(member);
    return slot && slot->callId >= 0 ? base + slot->callId : -1;
}

void TCall_managerform::OfferChoices(const std::vector<Choice>& choices)
{
    QStringList texts;
    for (const Choice& choice : choices)
        texts << GetString(choice.text);
    auto dialog = std::make_unique<TCallHangupMsgDfm>(window(), texts);
    m_optionDialog = dialog.get();
    m_dialogSuperseded = false;
    GetDialogService().ExecModal(*dialog);
    const int chosen = dialog->ChosenIndex();
    m_optionDialog = nullptr;
    dialog.reset();
    if (m_dialogSuperseded || chosen < 0 || chosen >= static_cast<int>(choices.size()))
        return;
    choices[static_cast<std::size_t>(chosen)].action();
}

void TCall_managerform::AskAndSend(MsgId question, bool withQuestionMark, int value)
{
    m_dialogSuperseded = false;
    const S asked = m_model.State();
    const QString text = GetString(question) + (withQuestionMark ? QStringLiteral("?") : QString());
    if (AskMessageBox(window(), text, BoxKind::Question) != 1)
        return;
    // The calls changed while the question was up: the answer no longer applies.
    if (m_dialogSuperseded || m_model.State() != asked)
        return;
    SendHoldCommand(value);
}

namespace {

// The call-hold command value of a menu entry in the current model.
int EntryValue(const CallModel& model, callmenus::Action action)
{
    auto idOf = [&](int slot) {
        const CallSlot* call = model.SlotOf(slot);
        return call && call->callId >= 0 ? call->callId : -1;
    };
    auto withId = [](int base, int id) { return id < 0 ? -1 : base + id; };
    switch (action.target) {
    case callmenus::Target::None: return action.value;
    case callmenus::Target::Active: return withId(action.value, idOf(model.activeSlot));
    case callmenus::Target::Held: return withId(action.value, idOf(model.heldSlot));
    case callmenus::Target::FirstMember: return withId(action.value, idOf(model.memberSlots[0]));
    case callmenus::Target::SecondMember: return withId(action.value, idOf(model.memberSlots[1]));
    }
    return -1;
}

} // namespace

void TCall_managerform::OfferMenu(const callmenus::Offer& offer)
{
    if (offer.question) {
        AskAndSend(*offer.question, offer.questionMark, offer.questionValue);
        return;
    }
    std::vector<Choice> choices;
    for (const callmenus::Entry& entry : offer.entries) {
        const callmenus::Action action = entry.action;
        if (action.endAll)
            choices.push_back({entry.text, [this] { EndAllCalls(); }});
        else
            choices.push_back({entry.text, [this, action] { SendHoldCommand(EntryValue(m_model, action)); }});
    }
    if (!choices.empty())
        OfferChoices(choices);
}

void TCall_managerform::HangupChoices()
{
    callmenus::Offer offer;
    offer.entries = callmenus::HangupMenu(m_model.State());
    OfferMenu(offer);
}

void TCall_managerform::DialChoices()
{
    OfferMenu(callmenus::DialOffer(m_model.State()));
}

void TCall_managerform::ImButtonFucClick()
{
    // Nothing while post-dial tones remain to be sent.
    if (!m_dtmfTail.isEmpty())
        return;
    OfferMenu(callmenus::FunctionOffer(m_model.State()));
}

void TCall_managerform::HangupSelClick()
{
    const int row = CallListView->currentRow();
    if (row < 0 || row > 1)
        return;
    SendHoldCommand(MemberCallValue(10, m_model.memberSlots[static_cast<std::size_t>(row)]));
}

void TCall_managerform::HoldItemSelClick()
{
    const int row = CallListView->currentRow();
    if (row < 0 || row > 1 || m_model.State() != S::Conference)
        return;
    SendHoldCommand(MemberCallValue(20, m_model.memberSlots[static_cast<std::size_t>(row)]));
}

// ---- Audio levels ---------------------------------------------------------------------------

VolumeLevels TCall_managerform::LevelsOrDefaults()
{
    if (const auto levels = m_volumeFile.Read())
        return *levels;
    m_volumeFile.CreateDefaults();
    return VolumeLevels{};
}

void TCall_managerform::ReadEarphoneLevel()
{
    CardEngine& engine = m_engine;
    struct Volume {
        int status;
        std::int32_t value;
    };
    m_calls.Run<Volume>(
        [&engine] {
            std::int32_t value = 0;
            const int status = engine.ReadEarPhoneVol(value);
            return Volume{status, value};
        },
        [this](Volume volume) {
            if ((volume.status & 0xffff) != 0)
                return;
            const int position = EarphonePosition(volume.value);
            m_savedEarPosition = position;
            EarphoneTrackBar->setValue(position);
            VolumeLevels levels = LevelsOrDefaults();
            if (levels.earLevel != position) {
                levels.earLevel = position;
                m_volumeFile.Write(levels);
            }
        });
}

void TCall_managerform::SetEarphoneLevel(int position, bool moveBar)
{
    CardEngine& engine = m_engine;
    m_calls.Run<int>([&engine, position] { return engine.SetEarphoneVol(position); }, [this, moveBar](int status) {
        if ((status & 0xffff) != 0) {
            EarphoneTrackBar->setValue(m_savedEarPosition);
            ShowBox(5011_msg, BoxKind::Error);
            return;
        }
        if (!moveBar)
            return;
        m_savedEarPosition = EarphoneTrackBar->value();
        if (!m_volumeFile.Exists()) {
            m_volumeFile.CreateDefaults();
            ReadEarphoneLevel();
            return;
        }
        VolumeLevels levels = LevelsOrDefaults();
        if (levels.earLevel != EarphoneTrackBar->value()) {
            levels.earLevel = EarphoneTrackBar->value();
            m_volumeFile.Write(levels);
        }
    });
}

void TCall_managerform::SetDialLevel()
{
    if (const auto levels = m_volumeFile.Read()) {
        VolumeLevels changed = *levels;
        changed.earLevelAtDial = changed.earLevel;
        m_volumeFile.Write(changed);
    } else {
        m_volumeFile.CreateDefaults();
        ReadEarphoneLevel();
    }
    // The call is set up at position 2 while the bar stays where the user put it.
    SetEarphoneLevel(2, false);
}

void TCall_managerform::RestoreEarLevel()
{
    if (!m_volumeFile.Exists()) {
        m_volumeFile.CreateDefaults();
        ReadEarphoneLevel();
    }
    SetEarphoneLevel(EarphoneTrackBar->value(), false);
}

void TCall_managerform::LoadLevels()
{
    if (m_shell.connectionState && m_shell.connectionState() == ConnectionState::Connected)
        return;
    const VolumeLevels levels = LevelsOrDefaults();
    MicrophoneTrackBar->setValue(levels.micLevel);
    m_savedMicPosition = levels.micLevel;
    EarphoneTrackBar->setValue(levels.earLevel);
    m_savedEarPosition = levels.earLevel;
    ImButtonDial->setEnabled(true);
    EarphoneTrackBar->setEnabled(true);
    ReadEarphoneLevel();
    CardEngine& engine = m_engine;
    m_calls.Run<int>([&engine] { return engine.GetMicMuteState(); }, [this](int state) {
        if (state == 7312)
            MuteCheckBox->setChecked(true);
        else if (state == 7313)
            MuteCheckBox->setChecked(false);
    });
}

void TCall_managerform::EarphoneLevelChosen(int position)
{
    if (position == m_savedEarPosition)
        return;
    EarphoneTrackBar->setValue(position);
    SetEarphoneLevel(position);
}

void TCall_managerform::MicrophoneLevelChosen(int position)
{
    if (position == m_savedMicPosition)
        return;
    MicrophoneTrackBar->setValue(position);
    CardEngine& engine = m_engine;
    m_calls.Run<int>([&engine, position] { return engine.SetMicrophoneVol(position); }, [this, position](int status) {
        if ((status & 0xffff) != 0) {
            MicrophoneTrackBar->setValue(m_savedMicPosition);
            ShowBox(5012_msg, BoxKind::Error);
            return;
        }
        m_savedMicPosition = position;
        if (const auto levels = m_volumeFile.Read()) {
            if (levels->micLevel != position) {
                VolumeLevels changed = *levels;
                changed.micLevel = position;
                m_volumeFile.Write(changed);
            }
        } else {
            m_volumeFile.CreateDefaults();
        }
    });
}

void TCall_managerform::MuteCheckBoxClick(bool mute)
{
    CardEngine& engine = m_engine;
    m_calls.Send([&engine, mute] { engine.SetMicMute(mute); });
}

void TCall_managerform::ShowBox(MsgId text, BoxKind kind)
{
    ShowMessageBox(window(), GetString(text), kind);
}
