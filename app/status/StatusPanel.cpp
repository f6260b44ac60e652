/*
 * Builds the status bar's fixed-position icons and labels and keeps them in step with the card.
 * Two timers drive polls. Each tick hands its card reads to a CardCalls runner, which runs the
 * read lambda on the card worker and passes the result to a second lambda that draws it on the UI
 * thread. Engine notices from MessageRouter and the state-11 read update the same labels through
 * shared helpers. So m_serviceFlag, set by ShowSystemType, decides how later signal readings are
 * drawn, and the operator label's width follows the roaming mark. The supply poll feeds
 * SupplyMonitor and may turn the radio off.
 */
#include "app/status/StatusPanel.h"

#include "app/MainWindowContext.h"
#include "app/notices/NoticePopups.h"
#include "app/status/AutoConnectRule.h"
#include "app/status/ServiceDisplay.h"
#include "app/status/SignalLevel.h"
#include "app/status/SupplyMonitor.h"
#include "app/tray/TrayIcon.h"
#include "app/tray/TrayImages.h"
#include "controls/TImImage.h"
#include "controls/Theme.h"
#include "engine/card/CardEngine.h"
#include "platform/MessageIds.h"
#include "ui_common/MessageRouter.h"
#include "ui_common/TResStringManager.h"

#include <QLabel>

namespace {

constexpr int kBarHeight = 28;
constexpr int kIconSize = 20;
// (28 - 20) / 2 = 4, so every icon sits vertically centred in the bar.
constexpr int kIconTop = (kBarHeight - kIconSize) / 2;
// Status icons are drawn at twice their size so they stay sharp on dense screens.
constexpr int kIconScale = 2;

// With ratio 2, a 40-pixel image lays out as 20 logical pixels, which is why each caller asks for
// kIconSize * kIconScale.
QPixmap Sharp(QPixmap pixmap)
{
    pixmap.setDevicePixelRatio(kIconScale);
    return pixmap;
}

} // namespace

StatusPanel::StatusPanel(MainWindowContext& context, TrayIcon& tray, NoticePopups& popups,
                         CardEngine& engine, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_tray(tray)
    , m_popups(popups)
    , m_engine(engine)
    , m_supply(std::make_unique<SupplyMonitor>())
{
    setObjectName(QStringLiteral("StatusPanel"));
    // The width is fixed because every control below is placed at an absolute x position.
    setFixedSize(640, kBarHeight);
    setAttribute(Qt::WA_StyledBackground);

    // A hint whose value is 0 leaves the control without a tooltip.
    auto icon = [this](const char* name, int left, MsgId hint) {
        auto* image = new controls::TImImage(this);
        image->setObjectName(QLatin1String(name));
        image->setGeometry(left, kIconTop, kIconSize, kIconSize);
        if (hint.value != 0)
            image->setToolTip(GetString(hint));
        return image;
    };
    auto label = [this](const char* name, int left, int width, MsgId hint) {
        auto* text = new QLabel(this);
        text->setObjectName(QLatin1String(name));
        text->setGeometry(left, 0, width, kBarHeight);
        text->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        if (hint.value != 0)
            text->setToolTip(GetString(hint));
        return text;
    };

    m_signalIcon = icon("ImImage_Signal", 11, 1070_msg);
    m_networkType = label("Label_NetType", 43, 240, 1074_msg);
    m_operator = label("Label_Operator", 288, 78, 1075_msg);
    m_roaming = label("Label_Roam", 368, 22, MsgId{0});
    m_missedCallIcon = icon("ImImage_CallComing", 408, 1051_msg);
    m_newSmsIcon = icon("ImImage_NewSms", 432, 1012_msg);
    m_internetIcon = icon("ImImage_Internet", 454, MsgId{0});
    m_domain = label("Label_Domain", 478, 36, MsgId{0});
    m_cardIcon = icon("ImImage_Card", 518, MsgId{0});
    m_simIcon = icon("ImImage_Sim", 539, MsgId{0});
    m_supplyIcon = icon("ImImage_Power", 590, MsgId{0});

    // The roaming and domain labels first get the full bar height from the helper. Here they are
    // cut to 16 and moved to y = (28 - 16) / 2 = 6, so their rounded background forms a centred
    // badge.
    m_roaming->setAlignment(Qt::AlignCenter);
    m_domain->setAlignment(Qt::AlignCenter);
    m_roaming->setFixedHeight(16);
    m_roaming->move(368, (kBarHeight - 16) / 2);
    m_domain->setFixedHeight(16);
    m_domain->move(478, (kBarHeight - 16) / 2);

    // Only the two notice icons react to clicks; their clicked signals are re-emitted as the
    // panel's own signals.
    for (auto* clickable : {m_missedCallIcon, m_newSmsIcon})
        clickable->setCursor(Qt::PointingHandCursor);
    connect(m_newSmsIcon, &QAbstractButton::clicked, this, &StatusPanel::NewSmsIconClicked);
    connect(m_missedCallIcon, &QAbstractButton::clicked, this, &StatusPanel::MissedCallIconClicked);
    // These controls stay hidden until a notice, a supply sample, a roaming value or a domain
    // gives them something to show.
    m_missedCallIcon->hide();
    m_newSmsIcon->hide();
    m_supplyIcon->hide();
    m_roaming->hide();
    m_domain->hide();

    setStyleSheet(QStringLiteral(
                      "#StatusPanel { background: %1; border-top: 1px solid %2; }"
                      "#StatusPanel QLabel { color: %3; font-size: 9pt; }"
                      "#Label_Operator { font-weight: 600; }"
                      "#Label_Roam { background: #f09a1a; color: white; border-radius: 4px;"
                      " font-weight: 700; font-size: 8pt; }"
                      "#Label_Domain { background: %4; color: %5; border-radius: 4px;"
                      " font-weight: 700; font-size: 8pt; }")
                      .arg(controls::theme::surface.name(), controls::theme::border.name(),
                           controls::theme::text.name(), controls::theme::accentSoft.name(),
                           controls::theme::accent.name()));

    // The constructor only sets intervals; the polls begin when StartSignalPoll and
    // StartSupplyPoll are called.
    Timer_RSSI.setInterval(kFastSignalInterval);
    Timer_Power.setInterval(kSupplyInterval);
    connect(&Timer_RSSI, &QTimer::timeout, this, [this] { Timer_RSSITimer(); });
    connect(&Timer_Power, &QTimer::timeout, this, [this] { Timer_PowerTimer(); });

    // Initial look: signal level 0, and main-list images 6 (internet off), 0 (no card) and 4 (SIM
    // problem), with no service and no operator.
    m_signalIcon->SetSkinImage(Sharp(trayimages::SignalImage(0, kIconSize * kIconScale)));
    SetInternetIcon(6, 1072_msg);
    SetCardIcon(0, 1163_msg);
    SetSimIcon(4, 1057_msg);
    ShowNoService();
    ShowOperatorNotFound();
}

StatusPanel::~StatusPanel() = default;

// ---- Signal poll ------------------------------------------------------------------------

void StatusPanel::ResetSignalPoll()
{
    // The timer stops first, so no tick starts a read while the poll is being reset.
    Timer_RSSI.stop();
    m_signalCalls.NewState();
    Timer_RSSI.setInterval(kFastSignalInterval);
    // With the count back at 0, the next three answers arrive at the fast interval again.
    m_signalTicks = 0;
    m_signalLevel = 0;
    m_signalIcon->SetSkinImage(Sharp(trayimages::SignalImage(0, kIconSize * kIconScale)));
}

void StatusPanel::StartSignalPoll()
{
    Timer_RSSI.start();
}

void StatusPanel::StopSignalPoll()
{
    Timer_RSSI.stop();
    m_signalCalls.NewState();
}

bool StatusPanel::IsSignalPollRunning() const
{
    return Timer_RSSI.isActive();
}

int StatusPanel::SignalPollInterval() const
{
    return Timer_RSSI.interval();
}

struct StatusPanel::SignalReads {
    // -1 stands for "no reading"; SignalLevelFor turns it into level 0.
    std::int32_t quality = -1;
    bool registrationRead = false;
    RegistrationParams registration;
    bool networkRead = false;
    NetworkParams network;
};

namespace {

// An unknown operator makes the poll skip the network read and show the no-service texts instead.
bool OperatorUnknown(const RegistrationParams& registration)
{
    return registration.operatorName == QLatin1String("Not Found") || registration.registration.isEmpty();
}

} // namespace

void StatusPanel::RunSignalPollTick()
{
    // While the previous read is still pending, the tick does nothing, so reads never pile up
    // behind a slow modem.
    if (m_signalCalls.Busy())
        return;
    // The worker lambda touches only the engine; panel state is changed only in the result lambda.
    CardEngine& engine = m_engine;
    m_signalCalls.Run<SignalReads>(
        [&engine] {
            SignalReads reads;
            // A failed read is reset to -1 so that it draws level 0, not whatever the engine left
            // in the variable.
            if (EngineFailed(engine.GetCsq(reads.quality)))
                reads.quality = -1;
            reads.registrationRead = !EngineFailed(engine.GetRegistration(reads.registration));
            // The registration just read already holds the network's part: the modem is not
            // asked for it twice.
            if (reads.registrationRead && !OperatorUnknown(reads.registration))
                reads.networkRead = !EngineFailed(engine.GetNetworkOfRegistration(reads.network));
            return reads;
        },
        [this](SignalReads reads) { ShowSignalReads(reads); });
}

void StatusPanel::ShowSignalReads(const SignalReads& reads)
{
    // The signal is drawn with the service flag from earlier answers: ShowSystemType below updates
    // it only afterwards.
    DrawSignal(reads.quality);

    // The count climbs 1, 2, 3 on the first three answers. The fourth answer finds 3 > 2 and
    // switches the timer to 10000 ms, which later answers keep.
    if (m_signalTicks > 2)
        Timer_RSSI.setInterval(kSlowSignalInterval);
    else
        ++m_signalTicks;

    // A failed registration read leaves every label as it was.
    if (!reads.registrationRead)
        return;
    // With no known operator, the network type falls back to the no-service text, the domain hides
    // and the flag drops to 0. The roaming mark is left untouched.
    if (OperatorUnknown(reads.registration)) {
        m_networkType->setText(GetString(1082_msg));
        SetDomain(QString());
        SetOperatorText(GetString(1084_msg));
        m_serviceFlag = 0;
        return;
    }
    ShowOperatorName(reads.registration.operatorName);

    // Here Limited Service always counts as no service, because limitedCountsAsService is false.
    if (reads.networkRead) {
        ShowSystemType(reads.network.systemType, false);
        ShowDomain(DomainDisplayOf(reads.network));
    }
    ApplyRoaming(reads.registration.roaming);
}

void StatusPanel::DrawSignal(int quality)
{
    m_signalLevel = SignalLevelFor(quality, m_serviceFlag);
    m_signalIcon->SetSkinImage(Sharp(trayimages::SignalImage(m_signalLevel, kIconSize * kIconScale)));
    // The signal changes the tray only while the main list is shown, using index 3 for level > 0
    // and 2 for none. Animated lists are not overridden.
    if (m_tray.CurrentList() == ImageList::Main)
        m_tray.SetIcon(m_signalLevel > 0 ? 3 : 2);
}

// Uses its own runner and, unlike the signal tick, does not skip when that runner is busy.
void StatusPanel::ReadNetworkParameters(bool limitedCountsAsService)
{
    CardEngine& engine = m_engine;
    m_stateReadCalls.Run<SignalReads>(
        [&engine] {
            SignalReads reads;
            reads.networkRead = !EngineFailed(engine.GetNetwork(reads.network));
            // Quality is read only when the network reports no service.
            if (reads.networkRead && NetworkServiceOf(reads.network.systemType) == NetworkService::None) {
                if (EngineFailed(engine.GetCsq(reads.quality)))
                    reads.quality = -1;
            }
            reads.registrationRead = !EngineFailed(engine.GetRegistration(reads.registration));
            return reads;
        },
        [this, limitedCountsAsService](SignalReads reads) {
            if (reads.networkRead) {
                ShowSystemType(reads.network.systemType, limitedCountsAsService);
                // Only the text is set, so unlike ShowDomain this read never runs the automatic
                // connection.
                SetDomain(DomainDisplayOf(reads.network).text);
                // ShowSystemType has already set the flag to 0 here, so the redraw drops the icon
                // and the tray to the no-signal images.
                if (NetworkServiceOf(reads.network.systemType) == NetworkService::None)
                    DrawSignal(reads.quality);
            }
            if (reads.registrationRead) {
                SetOperatorText(QString());
                ShowOperatorName(reads.registration.operatorName);
                ApplyRoaming(reads.registration.roaming);
            }
        });
}

void StatusPanel::ShowSystemType(const QString& systemType, bool limitedCountsAsService)
{
    // Only Limited Service hides the domain label; No Service keeps whatever domain was shown. A
    // full service shows the system type string as received.
    switch (NetworkServiceOf(systemType)) {
    case NetworkService::None:
        m_networkType->setText(GetString(1082_msg));
        m_serviceFlag = 0;
        break;
    case NetworkService::Limited:
        m_networkType->setText(GetString(1083_msg));
        SetDomain(QString());
        // Example: the state-11 read with limitedCountsAsService true and "Limited Service" gives
        // flag 1, so the signal is drawn; the poll and the notices give 0.
        m_serviceFlag = limitedCountsAsService ? 1 : 0;
        break;
    case NetworkService::Full:
        m_networkType->setText(systemType);
        m_serviceFlag = 1;
        break;
    }
}

void StatusPanel::ShowDomain(const DomainDisplay& domain)
{
    SetDomain(domain.text);
    // Every report of packet service runs the automatic-connection rule again.
    if (domain.packetService)
        RunAutoConnectRule();
}

void StatusPanel::SetDomain(const QString& text)
{
    m_domain->setText(text);
    // Width 36 fits a longer label such as "P C"; a single letter gets 22. The hint exists only
    // while there is text.
    m_domain->setToolTip(text.isEmpty() ? QString() : GetString(1073_msg));
    m_domain->setFixedWidth(text.size() > 1 ? 36 : 22);
    m_domain->setVisible(!text.isEmpty());
}

void StatusPanel::ShowOperatorName(const QString& name)
{
    SetOperatorText(OperatorDisplayName(name));
}

void StatusPanel::SetOperatorText(const QString& text)
{
    m_operatorName = text;
    FitOperatorLabel();
}

// The operator's name reaches to the roaming mark, or over its place when there is none; a name
// longer still is cut with an ellipsis, the full one is kept.
void StatusPanel::FitOperatorLabel()
{
    constexpr int kGap = 4;
    // Example: with the roaming mark at x 368, the width is 368 - 4 - 288 = 76. Without the mark,
    // the missed-call icon at 408 gives 116.
    const int right = m_roaming->isHidden() ? m_missedCallIcon->x() : m_roaming->x();
    m_operator->setFixedWidth(right - kGap - m_operator->x());
    // Polishing first applies the stylesheet's bold font, so the measured width matches what is
    // drawn.
    m_operator->ensurePolished();
    m_operator->setText(m_operator->fontMetrics().elidedText(m_operatorName, Qt::ElideRight, m_operator->width()));
}

void StatusPanel::ApplyRoaming(const QString& roaming)
{
    // A value other than ROAM_ON, ROAM_OFF or empty keeps the current text. Visibility always
    // follows the text.
    if (roaming == QLatin1String("ROAM_ON")) {
        m_roaming->setText(QStringLiteral("R"));
        m_roaming->setToolTip(GetString(1086_msg));
    } else if (roaming.isEmpty() || roaming == QLatin1String("ROAM_OFF")) {
        m_roaming->clear();
        m_roaming->setToolTip(QString());
    }
    m_roaming->setVisible(!m_roaming->text().isEmpty());
    m_roaming->update();
    // The mark appearing or vanishing changes the operator label's room, so the label is fitted
    // again.
    FitOperatorLabel();
}

void StatusPanel::RunAutoConnectRule()
{
    m_automaticConnection.Run(m_context.AppIniPath(), [this] { return m_context.StartDataConnection(); });
}

// ---- Notices from the engine ------------------------------------------------------------

void StatusPanel::RegisterHandlers(MessageRouter& router)
{
    // The ZPAS payload arrives as a std::string holding the system type.
    router.OnPayload<std::string>(WM_ZPAS_NOTIFY,
                                  [this](std::string& systemType) { OnZpasNotify(QString::fromStdString(systemType)); });
    router.OnPayload<RegistrationNotice>(WM_ZDON_NOTIFY, [this](RegistrationNotice& notice) { OnZdonNotify(notice); });
}

void StatusPanel::OnZdonNotify(const RegistrationNotice& notice)
{
    SetOperatorText(QString());
    ShowOperatorName(notice.operatorName);
    ApplyRoaming(notice.roaming);
    // The notice's domain may report packet service and so start the automatic connection.
    ShowDomain(DomainDisplayOf(notice));
}

void StatusPanel::OnZpasNotify(const QString& systemType)
{
    ShowSystemType(systemType, false);
}

// ---- Status icons and labels ------------------------------------------------------------

void StatusPanel::SetInternetIcon(int image, MsgId hint)
{
    m_internetIcon->SetSkinImage(Sharp(trayimages::ListImage(ImageList::Main, image, kIconSize * kIconScale)));
    SetInternetHint(hint);
}

void StatusPanel::SetInternetFrame(int frame)
{
    // The blinking frames come from the internet list; SetInternetIcon uses the main list.
    m_internetIcon->SetSkinImage(
        Sharp(trayimages::ListImage(ImageList::Internet, frame, kIconSize * kIconScale)));
}

void StatusPanel::SetInternetHint(MsgId hint)
{
    m_internetIcon->setToolTip(GetString(hint));
}

void StatusPanel::SetCardIcon(int image, MsgId hint)
{
    SetCardIcon(image);
    SetCardHint(hint);
}

void StatusPanel::SetCardIcon(int image)
{
    m_cardIcon->SetSkinImage(Sharp(trayimages::ListImage(ImageList::Main, image, kIconSize * kIconScale)));
}

void StatusPanel::SetCardHint(MsgId hint)
{
    m_cardIcon->setToolTip(GetString(hint));
}

void StatusPanel::SetSimIcon(int image, MsgId hint)
{
    SetSimIcon(image);
    m_simIcon->setToolTip(GetString(hint));
}

void StatusPanel::SetSimIcon(int image)
{
    m_simIcon->SetSkinImage(Sharp(trayimages::ListImage(ImageList::Main, image, kIconSize * kIconScale)));
}

void StatusPanel::SetNoticeIconFrame(NoticeIcon icon, int frame)
{
    const bool sms = icon == NoticeIcon::NewSms;
    auto* image = sms ? m_newSmsIcon : m_missedCallIcon;
    image->SetSkinImage(Sharp(trayimages::ListImage(sms ? ImageList::NewSms : ImageList::IncomingCall,
                                                    frame, kIconSize * kIconScale)));
}

void StatusPanel::ShowNoticeIcon(NoticeIcon icon, bool visible)
{
    (icon == NoticeIcon::NewSms ? m_newSmsIcon : m_missedCallIcon)->setVisible(visible);
}

bool StatusPanel::IsNoticeIconShown(NoticeIcon icon) const
{
    // isHidden reports the icon's own state even while the panel itself is not on screen.
    return !(icon == NoticeIcon::NewSms ? m_newSmsIcon : m_missedCallIcon)->isHidden();
}

void StatusPanel::SetNoticeIconsEnabled(bool enabled)
{
    m_newSmsIcon->setEnabled(enabled);
    m_missedCallIcon->setEnabled(enabled);
}

void StatusPanel::ClearDomain()
{
    SetDomain(QString());
}

void StatusPanel::ShowNoService()
{
    m_networkType->setText(GetString(1082_msg));
    m_serviceFlag = 0;
}

void StatusPanel::ShowOperatorNotFound()
{
    SetOperatorText(GetString(1084_msg));
}

void StatusPanel::ClearRoaming()
{
    m_roaming->clear();
    m_roaming->setToolTip(QString());
    m_roaming->hide();
}

QString StatusPanel::NetworkTypeText() const
{
    return m_networkType->text();
}

QString StatusPanel::OperatorText() const
{
    // Returns the full name, not the possibly elided label text.
    return m_operatorName;
}

QString StatusPanel::DomainText() const
{
    return m_domain->text();
}

QString StatusPanel::RoamingText() const
{
    return m_roaming->text();
}

void StatusPanel::RepaintStatus()
{
    // Only these six controls are repainted; the notice, supply and internet icons and the roaming
    // mark are not.
    for (QWidget* control : std::initializer_list<QWidget*>{m_signalIcon, m_cardIcon, m_simIcon, m_domain,
                                                            m_networkType, m_operator})
        control->update();
}

// ---- Supply poll ------------------------------------------------------------------------

void StatusPanel::StartSupplyPoll()
{
    Timer_Power.start();
}

void StatusPanel::StopSupplyPoll()
{
    Timer_Power.stop();
}

bool StatusPanel::IsSupplyPollRunning() const
{
    return Timer_Power.isActive();
}

void StatusPanel::ShowSupplyIcon(bool visible)
{
    m_supplyIcon->setVisible(visible);
}

bool StatusPanel::IsSupplyIconShown() const
{
    return !m_supplyIcon->isHidden();
}

void StatusPanel::RestartSupplyWarmUp()
{
    m_supply->RestartWarmUp();
}

void StatusPanel::RunSupplyPollTick()
{
    if (m_supplyCalls.Busy())
        return;
    struct SupplyRead {
        int status = 0;
        std::int32_t level = 0;
    };
    CardEngine& engine = m_engine;
    m_supplyCalls.Run<SupplyRead>(
        [&engine] {
            SupplyRead read;
            // The status travels with the level, so the UI thread decides; a failed read adds no
            // sample to the ring.
            read.status = engine.GetSupplyLevel(read.level);
            return read;
        },
        [this](SupplyRead read) {
            if (!EngineFailed(read.status))
                ApplySupplySample(read.level);
        });
}

void StatusPanel::ApplySupplySample(int sample)
{
    // Each successful read is one ring sample, so the average reacts over up to five 20-second
    // polls.
    const SupplyMonitor::Step step = m_supply->AddSample(sample);
    auto showImage = [this](int index) {
        m_supplyIcon->SetSkinImage(Sharp(trayimages::SupplyImage(index, kIconSize * kIconScale)));
        m_supplyIcon->show();
    };
    switch (step.action) {
    case SupplyMonitor::Action::RadioOffEmpty:
        // Only the empty-supply case passes true for the PIN state to RadioTurnedOff.
        TurnRadioOff(true, 1151_msg);
        break;
    case SupplyMonitor::Action::RadioOffLow:
        TurnRadioOff(false, 1152_msg);
        break;
    case SupplyMonitor::Action::Warn:
        showImage(1);
        m_popups.ShowShortNotice(10, GetString(1153_msg));
        break;
    case SupplyMonitor::Action::Low:
    case SupplyMonitor::Action::Image:
        // Low and Image both draw step.image; Low is always image 1 and comes without the notice.
        showImage(step.image);
        break;
    case SupplyMonitor::Action::Hide:
        m_supplyIcon->hide();
        break;
    case SupplyMonitor::Action::None:
        break;
    }
}

void StatusPanel::TurnRadioOff(bool includePinState, MsgId notice)
{
    // The poll stops before the radio goes off, so no further samples arrive until the poll is
    // started again.
    m_supplyIcon->hide();
    Timer_Power.stop();
    CardEngine& engine = m_engine;
    m_supplyCalls.Run<int>(
        [&engine] {
            engine.NetcardStop();
            return engine.SetOperationMode(OperationMode::Offline);
        },
        [this, includePinState](int status) {
            if (!EngineFailed(status))
                m_context.RadioTurnedOff(includePinState);
        });
    // The notice shows at once, without waiting for the engine's answer.
    m_popups.ShowShortNotice(11, GetString(notice));
}
