/*
 * Ties a DataConnection to state labels, a connect button and four timers. The connection calls
 * back through the Host lambdas for credentials, state changes, errors, messages and finished
 * connections, and OnStateChanged then switches texts, animation, timers and the button. While
 * connected, a one-second timer refreshes the figures, feeds the log page's live figures and
 * checks the monthly allowance against logged plus live bytes. The button also depends on the
 * device state passed in through DeviceStateChanged and on a five-second hold once dialling
 * starts.
 */
#include "dataconn/Ui_dataconnect.h"

#include "controls/TImButton.h"
#include "dataconn/ContentPage.h"
#include "dataconn/ConnectionTexts.h"
#include "dataconn/Ui_dataconnectlog.h"
#include "engine/settings/Settings.h"
#include "platform/dialup/RasErrors.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_checkpassword.h"
#include "ui_common/Ui_messagebox.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The animation's frames 1 to 5; frame 0 draws nothing.
const char16_t* const kFrames[] = {u"", u"\u25D4", u"\u25D1", u"\u25D5", u"\u25CF", u"\u25CE"};

// Device states in which the connect button stays disabled, whatever the connection state.
bool buttonBlocked(DeviceState s)
{
    return s == DeviceState::NoCard || s == DeviceState::Offline || s == DeviceState::SimBlocked;
}

// The text of a dial-up error code.
MsgId rasErrorMessage(int code)
{
    using namespace platform::dialup;
    switch (code) {
    case RasPppdNotStarted: return 6102_msg;
    case RasAccessDenied: return 6103_msg;
    case RasOptionsRefused: return 6104_msg;
    case RasAlreadyExists: return 6105_msg;
    case RasConnectionClosed: return 6106_msg;
    case RasPortInUse: return 6107_msg;
    case RasAuthenticationFailed: return 6108_msg;
    case RasNoPppSupport: return 6109_msg;
    case RasNegotiationFailed: return 6110_msg;
    case RasPortNotOpened: return 6111_msg;
    // Any code not listed falls back to the generic message, and ShowError appends the code to it.
    default: return 6015_msg;
    }
}

QLabel* label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// m_environment is declared before m_connection, so it is moved in first and the Host below can
// read its fields. The lambdas capture this and are run later by the connection.
TData_connectform::TData_connectform(QWidget* contentPanel, DataConnectEnvironment environment)
    : QWidget(contentPanel), m_environment(std::move(environment)),
      m_connection(
          DataConnection::Host{
              m_environment.hasNetworkService,
              m_environment.dataPort,
              [this](NetConfigRecord& profile, std::string& user, std::string& password) {
                  // If the password box is not left with OK, the lambda returns false and leaves
                  // user and password untouched.
                  TCheckPasswordForm box(window());
                  DialCredentials credentials;
                  if (box.Execute(profile, credentials) != TCheckPasswordForm::kResultOk)
                      return false;
                  user = credentials.userName;
                  password = credentials.password;
                  return true;
              },
              [this](ConnectionState s) { OnStateChanged(s); },
              [this](int code, const QString& cause) { ShowError(code, cause); },
              [this](MsgId id) { ShowMessageBox(window(), GetString(id), BoxKind::Error); },
              [this](const PendingConnection& done) {
                  // A finished connection is dropped unless SetLog has supplied a log page.
                  if (m_log)
                      m_log->AppendConnection(done);
              },
          },
          m_environment.paths, m_environment.dataDir),
      m_limit(m_environment.trafficLimit)
{
    setObjectName(QStringLiteral("TData_connectform"));
    PlaceOnContentPanel(this, contentPanel);

    m_stateImage = label(this, "DataStateImage");
    m_stateImage->setFixedSize(56, 56);
    m_stateImage->setAlignment(Qt::AlignCenter);
    m_stateLabel = label(this, "DataStateLabel");
    m_stateLabel->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: 600;"));
    m_hintLabel = label(this, "DataHintLabel");
    m_hintLabel->setStyleSheet(QStringLiteral("color: #5f6b7a;"));
    m_timeLabel = label(this, "DataTimeLabel");
    m_trafficLabel = label(this, "DataTrafficLabel");
    m_txRateLabel = label(this, "DataTxRateLabel");
    m_rxRateLabel = label(this, "DataRxRateLabel");
    for (QLabel* l : {m_timeLabel, m_trafficLabel, m_txRateLabel, m_rxRateLabel})
        l->setStyleSheet(QStringLiteral("font-size: 11pt;"));
    m_queryLog = label(this, "QueryLog");
    // The caption is HTML-escaped because it sits inside a rich-text link. Clicking the link opens
    // the log page only if one is set.
    m_queryLog->setText(QStringLiteral("<a href=\"log\">%1</a>").arg(GetString(6050_msg).toHtmlEscaped()));
    connect(m_queryLog, &QLabel::linkActivated, this, [this] {
        if (m_log)
            m_log->Open();
    });
    m_connectButton = new controls::TImButton(this, controls::TImButton::Look::Primary);
    m_connectButton->setObjectName(QStringLiteral("ImButtonConnect"));
    m_connectButton->setMinimumWidth(140);
    connect(m_connectButton, &QAbstractButton::clicked, this, [this] { ConnectClick(); });

    auto* header = new QGridLayout;
    header->addWidget(m_stateImage, 0, 0, 2, 1);
    header->addWidget(m_stateLabel, 0, 1);
    header->addWidget(m_hintLabel, 1, 1);
    header->setColumnStretch(1, 1);
    auto* figures = new QGridLayout;
    figures->addWidget(m_timeLabel, 0, 0);
    figures->addWidget(m_trafficLabel, 0, 1);
    figures->addWidget(m_txRateLabel, 1, 0);
    figures->addWidget(m_rxRateLabel, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_queryLog);
    buttons->addStretch();
    buttons->addWidget(m_connectButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(14);
    layout->addLayout(header);
    layout->addLayout(figures);
    layout->addStretch();
    layout->addLayout(buttons);

    // Figures refresh every second and connection status is polled every two seconds. The button
    // hold ends five seconds after it starts. The animation's interval is set in StartAnimation
    // and DataAnimateTimer.
    m_linkDataUpdate.setInterval(1000);
    connect(&m_linkDataUpdate, &QTimer::timeout, this, [this] { LinkDataUpdateTimer(); });
    m_checkConnStatus.setInterval(2000);
    connect(&m_checkConnStatus, &QTimer::timeout, this, [this] { CheckConnStatusTimer(); });
    m_enableConnBtn.setInterval(5000);
    m_enableConnBtn.setSingleShot(true);
    connect(&m_enableConnBtn, &QTimer::timeout, this, [this] { EnableConnBtnTimer(); });
    connect(&m_dataAnimate, &QTimer::timeout, this, [this] { DataAnimateTimer(); });
    // Called last, once every label and timer exists, to show the idle texts and start status
    // polling.
    OnStateChanged(ConnectionState::Idle);
}

TData_connectform::~TData_connectform() = default;

QString TData_connectform::ConnectionSummaryText() const
{
    return m_connection.State() == ConnectionState::Connected ? ConnectionSummary(m_connection.Stats()) : QString();
}

bool TData_connectform::ConnectClick()
{
    return m_connection.ConnectClick();
}

void TData_connectform::DeviceStateChanged(DeviceState deviceState)
{
    // Kept for UpdateButton, and also passed on to the connection before the button is refreshed.
    m_deviceState = deviceState;
    m_connection.DeviceStateChanged(deviceState);
    UpdateButton();
}

void TData_connectform::LinkDataUpdateTimer()
{
    if (m_connection.State() != ConnectionState::Connected)
        return;
    // The figures are updated before the allowance check, so Check sees this second's byte counts.
    m_connection.UpdateStatistics();
    ShowStatistics();
    CheckTrafficLimit();
}

void TData_connectform::StartTrafficPeriod()
{
    // With no allowance, m_period is left as it was; Check returns None without looking at it.
    if (!m_limit.Settings().Enabled())
        return;
    // The month's earlier connections are counted once, the live one every second.
    m_period = BillingPeriodStart(QDate::currentDate(), m_limit.Settings().billingDay);
    // Example: with billing day 1 and today the 20th, the sum covers logged connections that
    // started on or after this month's 1st.
    m_periodLoggedBytes = TDataLogForm::LoggedBytesSince(m_period);
}

void TData_connectform::SetTrafficLimit(const TrafficLimitSettings& limit)
{
    // A fresh watch clears the period and both flags, so a notice already given this month can be
    // given again under the new allowance.
    m_limit = TrafficLimitWatch(limit);
    // Only a live connection needs its period set now; otherwise entering Connected sets it.
    if (m_connection.State() == ConnectionState::Connected)
        StartTrafficPeriod();
    // The save callback is optional and is skipped when empty.
    if (m_environment.saveTrafficLimit)
        m_environment.saveTrafficLimit(limit);
}

void TData_connectform::CheckTrafficLimit()
{
    const ConnStats& s = m_connection.Stats();
    // Example: 1536 MB logged this month plus 512 MB sent and received live makes 2048 MB, which
    // reaches a 2048 MB limit.
    switch (m_limit.Check(m_period, m_periodLoggedBytes + s.totalSent + s.totalReceived)) {
    case LimitStep::None:
        break;
    case LimitStep::Notice:
        ShowMessageBox(window(), GetString(6124_msg), BoxKind::Error);
        break;
    case LimitStep::Disconnect:
        // The check only runs while Connected, so this runs the connect button's action on a live
        // connection before showing the message.
        ConnectClick();
        ShowMessageBox(window(), GetString(6125_msg), BoxKind::Error);
        break;
    }
}

void TData_connectform::CheckConnStatusTimer()
{
    // Polling stops once the tick returns false; entering Idle starts it again.
    if (!m_connection.CheckConnStatusTick())
        m_checkConnStatus.stop();
}

void TData_connectform::EnableConnBtnTimer()
{
    // Stopping here also cancels a pending timeout when the handler is called directly.
    m_enableConnBtn.stop();
    m_buttonHeld = false;
    UpdateButton();
}

void TData_connectform::StartAnimation(bool up)
{
    m_animationUp = up;
    // Counting up starts at 0, so the first tick shows frame 1. Counting down starts at 6, so the
    // first tick lands on frame 5 and index 6 is never drawn. The first tick comes after 100 ms.
    m_animationFrame = up ? 0 : 6;
    m_dataAnimate.start(100);
}

void TData_connectform::StopAnimation()
{
    m_dataAnimate.stop();
}

void TData_connectform::DataAnimateTimer()
{
    // Every tick after the first one runs 500 ms apart.
    m_dataAnimate.setInterval(500);
    if (m_animationUp)
        m_animationFrame = m_animationFrame >= 5 ? 0 : m_animationFrame + 1;
    else
        m_animationFrame = m_animationFrame <= 1 ? 5 : m_animationFrame - 1;
    m_stateImage->setText(QString::fromUtf16(kFrames[m_animationFrame]));
}

void TData_connectform::UpdateButton()
{
    const ConnectionState s = m_connection.State();
    // Idle, Dialling and Connected leave the button enabled unless the device or the hold blocks
    // it. Cancelling and Disconnecting always disable it.
    const bool busy = s == ConnectionState::Cancelling || s == ConnectionState::Disconnecting;
    m_connectButton->setEnabled(!buttonBlocked(m_deviceState) && !busy && !m_buttonHeld);
}

void TData_connectform::SetStatisticsVisible(bool visible)
{
    for (QLabel* l : {m_timeLabel, m_trafficLabel, m_txRateLabel, m_rxRateLabel})
        l->setVisible(visible);
}

void TData_connectform::OnStateChanged(ConnectionState state)
{
    // The connection's own profile name is used when it has one, otherwise the default profile's
    // name.
    const QString profile = m_connection.ProfileName().isEmpty()
                                ? QString::fromStdString(DefaultProfile().name())
                                : m_connection.ProfileName();
    switch (state) {
    case ConnectionState::Idle:
        StopAnimation();
        m_linkDataUpdate.stop();
        if (m_log)
            m_log->StopLive();
        SetStatisticsVisible(false);
        m_stateImage->setText(QStringLiteral("\u25CB"));
        m_stateLabel->setText(GetString(6012_msg) + GetString(6014_msg));
        m_hintLabel->setText(GetString(6010_msg) + profile + QStringLiteral("?"));
        m_hintLabel->show();
        m_queryLog->setEnabled(true);
        m_connectButton->setText(GetString(6016_msg));
        // Entering Idle restarts the status poll that CheckConnStatusTimer stops.
        m_checkConnStatus.start();
        break;
    case ConnectionState::Dialling:
        // The button is held until the five-second timer fires or the link comes up, whichever
        // comes first.
        m_buttonHeld = true;
        m_enableConnBtn.start();
        m_queryLog->setEnabled(false);
        StartAnimation(true);
        m_hintLabel->setText(GetString(6007_msg) + QStringLiteral(" ") + profile);
        m_connectButton->setText(GetString(6018_msg));
        break;
    case ConnectionState::Cancelling:
    case ConnectionState::Disconnecting:
        m_linkDataUpdate.stop();
        if (m_log)
            m_log->StopLive();
        StartAnimation(false);
        m_hintLabel->setText(GetString(state == ConnectionState::Cancelling ? 6009_msg : 6008_msg));
        m_hintLabel->show();
        // Disconnecting keeps the last figures on screen; only a cancelled dial hides them.
        if (state == ConnectionState::Cancelling)
            SetStatisticsVisible(false);
        break;
    case ConnectionState::Connected: {
        m_queryLog->setEnabled(true);
        m_hintLabel->hide();
        StopAnimation();
        m_stateImage->setText(QStringLiteral("\u25CF"));
        QString text = GetString(6012_msg) + GetString(6013_msg);
        if (!m_connection.IpAddress().isEmpty())
            text += QStringLiteral(" ") + GetString(3072_msg) + QStringLiteral(": ") + m_connection.IpAddress();
        m_stateLabel->setText(text);
        SetStatisticsVisible(true);
        // The traffic period is set before the first figures are shown and before the one-second
        // timer starts, so the first check already counts this month's logged bytes.
        StartTrafficPeriod();
        ShowStatistics();
        m_linkDataUpdate.start();
        // Reaching Connected ends the hold early.
        m_buttonHeld = false;
        m_enableConnBtn.stop();
        m_connectButton->setText(GetString(6017_msg));
        break;
    }
    }
    // The icon colour is set for every state, green only when Connected.
    m_stateImage->setStyleSheet(state == ConnectionState::Connected
                                    ? QStringLiteral("color: #1f9d55; font-size: 34pt;")
                                    : QStringLiteral("color: #8a96a3; font-size: 34pt;"));
    UpdateButton();
    // Listeners hear of the state after the page has been updated; the callback is optional.
    if (m_environment.postDataState)
        m_environment.postDataState(state);
}

void TData_connectform::ShowStatistics()
{
    // Outside Connected the figures are cleared rather than left showing old values.
    if (m_connection.State() != ConnectionState::Connected) {
        for (QLabel* l : {m_timeLabel, m_trafficLabel, m_txRateLabel, m_rxRateLabel})
            l->clear();
        return;
    }
    const ConnStats& s = m_connection.Stats();
    const QString duration = FormatDuration(s.durationSeconds);
    // The traffic label shows sent plus received KB. The time label and the log page's live
    // figures share the same formatted duration.
    m_trafficLabel->setText(TrafficText(s.sentKB + s.receivedKB));
    m_timeLabel->setText(GetString(6005_msg) + duration);
    m_txRateLabel->setText(GetString(6023_msg) + RateText(s.sendRate));
    m_rxRateLabel->setText(GetString(6024_msg) + RateText(s.receiveRate));
    if (m_log)
        m_log->ShowLive(duration, s.receivedKB, s.sentKB, s.receiveRate, s.sendRate);
}

void TData_connectform::ShowError(int rasError, const QString& cause)
{
    // A not-connected error gets its own message, with no code and no cause.
    if (rasError == platform::dialup::RasNotConnected) {
        ShowMessageBox(window(), GetString(6078_msg), BoxKind::Error);
        return;
    }
    QString text = GetString(rasErrorMessage(rasError));
    // Example: an unlisted code 42 gives the generic text followed by 42, and a non-empty cause
    // goes on the next line.
    if (rasErrorMessage(rasError) == 6015_msg)
        text += QString::number(rasError);
    if (!cause.isEmpty())
        text += QStringLiteral("\n") + cause;
    ShowMessageBox(window(), text, BoxKind::Error);
}
