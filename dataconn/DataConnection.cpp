/*
 * Drives one dial-up data connection through pppd. ConnectClick starts, cancels or ends a dial,
 * and Dial writes pppd's peer files from the default profile and starts pppd. Notices from pppd
 * then move the state between Idle, Dialling, Connected and the cancelling states. The watcher
 * thread only queues notices and posts kRasDialEvent, and WndProc drains the queue on the window's
 * thread, so state changes and host callbacks all run there. The peer files, which hold the
 * password, are removed when the state returns to Idle.
 */
#include "dataconn/DataConnection.h"

#include "engine/settings/NetConfigRecord.h"
#include "engine/settings/Settings.h"
#include "platform/core/Clock.h"
#include "platform/dialup/PppPeerFiles.h"
#include "platform/dialup/RasErrors.h"

#include <QDateTime>

#include <chrono>
#include <cstring>
#include <unistd.h>

using namespace platform::dialup;

namespace {

// Posted by pppd's watcher thread when it has news for the UI thread.
constexpr UINT kRasDialEvent = 52429;
// The most attempts CheckConnStatusTick makes to delete the peer files before it gives up.
constexpr int kCheckTicks = 8;

std::int64_t nowMs()
{
    // Milliseconds from the platform clock, the time base of every ConnStats reading.
    return std::chrono::duration_cast<std::chrono::milliseconds>(platform::clock().now().time_since_epoch()).count();
}

// The card went away or stopped carrying data: no connection survives these.
bool isDeviceGone(DeviceState s)
{
    return s == DeviceState::NoCard || s == DeviceState::CheckingMode || s == DeviceState::NoSim
           || s == DeviceState::Offline || s == DeviceState::SimBlocked;
}

// The message of a profile field that cannot go into pppd's files.
MsgId fieldMessage(DialFieldError error)
{
    switch (error) {
    case DialFieldError::DialNumber: return 6029_msg;
    case DialFieldError::UserName: return 6030_msg;
    case DialFieldError::Password: return 6031_msg;
    case DialFieldError::Apn: return 3165_msg;
    case DialFieldError::LocalAddress: return 3113_msg;
    case DialFieldError::Dns: return 3112_msg;
    // Any other field error shows the same message as having no data port.
    default: return 6011_msg;
    }
}

} // namespace

DataConnection::DataConnection(Host host, PppPaths paths, std::string dataDir)
    : m_host(std::move(host)), m_paths(std::move(paths)), m_dataDir(std::move(dataDir)),
      m_ppp([this](const PppNotice& notice) {
          {
              std::lock_guard lock(m_inboxMutex);
              m_inbox.push_back(notice);
          }
          // This runs on the watcher thread. The notice is queued under the lock, and the post
          // wakes the window thread to handle it.
          PostMessage(handle(), kRasDialEvent, 0, 0);
      })
{
}

DataConnection::~DataConnection() = default;

std::string DataConnection::DataPort() const
{
    // Empty when the host supplies no dataPort callback; ConnectClick then refuses to dial.
    return m_host.dataPort ? m_host.dataPort() : std::string();
}

bool DataConnection::ConnectClick()
{
    // A click while busy cancels the dial or disconnects. Idle normally arrives later through the
    // Ended notice.
    if (m_state == ConnectionState::Dialling) {
        SetConnectionState(ConnectionState::Cancelling);
        HangUp();
        return false;
    }
    if (m_state == ConnectionState::Connected) {
        SetConnectionState(ConnectionState::Disconnecting);
        HangUp();
        return false;
    }
    if (m_state != ConnectionState::Idle)
        return false;
    // A pppd already serving the port is adopted instead of dialling again, and true reports that
    // as success.
    if (FindActiveConnection())
        return true;
    if (m_host.hasNetworkService && !m_host.hasNetworkService()) {
        ShowMessage(1082_msg);
        return false;
    }
    ResetStatistics(m_stats, nowMs());
    m_suppressErrors = false;
    if (DataPort().empty()) {
        ShowMessage(6011_msg);
        return false;
    }
    NetConfigRecord profile = DefaultProfile();
    std::string user = profile.text(NetConfigRecord::UserName);
    std::string password = profile.text(NetConfigRecord::Password);
    // Credentials are asked for only when the profile flag is "1" and the host can ask. A refusal
    // aborts the dial without a message.
    if (profile.text(NetConfigRecord::AskCredentials) == "1" && m_host.askCredentials
        && !m_host.askCredentials(profile, user, password))
        return false;
    Dial(profile, user, password);
    return m_state == ConnectionState::Dialling;
}

void DataConnection::Dial(const NetConfigRecord& profile, const std::string& user, const std::string& password)
{
    m_profileName = QString::fromStdString(profile.name());
    m_userName = QString::fromStdString(user);
    DialRequest request;
    request.dataPort = DataPort();
    request.dialNumber = profile.text(NetConfigRecord::DialNumber);
    // ApnMode "1" leaves the APN empty, and every PdpType except "PPP" is sent as "IP".
    request.apn = profile.text(NetConfigRecord::ApnMode) == "1" ? std::string() : profile.text(NetConfigRecord::Apn);
    request.pdpType = profile.text(NetConfigRecord::PdpType) == "PPP" ? "PPP" : "IP";
    request.userName = user;
    request.password = password;
    request.chap = profile.text(NetConfigRecord::AuthType) == "CHAP";
    request.peerDns = profile.text(NetConfigRecord::DnsMode) != "0";
    // Fixed servers are used only with DnsMode "0", skipping blank entries and 0.0.0.0.
    if (!request.peerDns) {
        for (const auto field : {NetConfigRecord::PrimaryDns, NetConfigRecord::StandbyDns}) {
            const std::string server = profile.text(field);
            if (!server.empty() && server != "0.0.0.0")
                request.fixedDns.push_back(server);
        }
    }
    if (profile.text(NetConfigRecord::PdpAddrMode) == "0")
        request.localAddress = profile.text(NetConfigRecord::PdpAddress);
    request.chatProgram = m_paths.chat;
    request.chatScriptPath = ChatFile();
    DialFieldError fieldError = DialFieldError::None;
    const auto files = BuildPeerFiles(request, &fieldError);
    if (!files) {
        ShowMessage(fieldMessage(fieldError));
        return;
    }
    // Both files must be written before pppd starts; the error names the data directory.
    if (!WritePrivateFile(ChatFile(), files->chatScript) || !WritePrivateFile(OptionsFile(), files->options)) {
        ShowRasError(RasAlreadyExists, QString::fromStdString(m_dataDir));
        return;
    }
    m_lastOutput.clear();
    m_interface.clear();
    m_ipAddress.clear();
    const int started = m_ppp.Start(m_paths.pppd, PppdArguments(m_paths, OptionsFile()));
    // Start returns an errno value. The state may already be Idle, in which case
    // SetConnectionState skips its cleanup, so the peer files are removed here directly.
    if (started != 0) {
        SetConnectionState(ConnectionState::Idle);
        ShowRasError(RasPppdNotStarted,
                     QString::fromStdString(m_paths.pppd) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(started)));
        CheckConnStatusTick();
        return;
    }
    SetConnectionState(ConnectionState::Dialling);
}

bool DataConnection::FindActiveConnection()
{
    const std::string port = DataPort();
    if (port.empty() || m_ppp.Running())
        return false;
    const auto running = FindRunningPppd(m_paths, port);
    if (!running)
        return false;
    // Reset first so the adopted link's duration and rates start now.
    ResetStatistics(m_stats, nowMs());
    m_interface = running->interface;
    m_profileName = QString::fromStdString(DefaultProfile().name());
    return m_ppp.Adopt(running->pid, running->interface, {});
}

void DataConnection::HangUp()
{
    // While a pppd is being terminated, Idle waits for its Ended notice.
    if (!m_ppp.Terminate()) {
        // Nothing to end: the state follows at once.
        SetConnectionState(ConnectionState::Idle);
    }
}

void DataConnection::DeviceStateChanged(DeviceState deviceState)
{
    m_deviceState = deviceState;
    // These two states end pppd at once. The other gone states only force Idle below.
    if (deviceState == DeviceState::CheckingMode || deviceState == DeviceState::NoSim)
        m_ppp.Terminate();
    // Idle is forced only when no pppd remains to send an Ended notice.
    if (isDeviceGone(deviceState) && m_state != ConnectionState::Idle && !m_ppp.Running())
        SetConnectionState(ConnectionState::Idle);
    // Once the device is ready again, a pppd left running on the port is picked up.
    if (deviceState == DeviceState::Ready && m_state == ConnectionState::Idle)
        FindActiveConnection();
}

bool DataConnection::UpdateStatistics()
{
    const auto counters = ReadInterfaceCounters(m_paths, m_interface);
    if (!counters)
        return false;
    // Readings count from the base taken at the last clear; a counter below its base reads as
    // zero.
    const std::uint64_t sent = counters->sent >= m_baseSent ? counters->sent - m_baseSent : 0;
    const std::uint64_t received = counters->received >= m_baseReceived ? counters->received - m_baseReceived : 0;
    if (::UpdateStatistics(m_stats, sent, received, nowMs())) {
        // The kernel's counters cannot be cleared: later readings count from here.
        m_baseSent = counters->sent;
        m_baseReceived = counters->received;
    }
    return true;
}

bool DataConnection::CheckConnStatusTick()
{
    // Never deletes while pppd runs, and gives up after eight failed attempts. Returns true while
    // a retry is still wanted.
    if (m_ppp.Running() || ++m_checkTicks > kCheckTicks) {
        m_checkTicks = 0;
        return false;
    }
    // The files hold the password: they live only as long as the dial needs them.
    const bool removed = ::unlink(OptionsFile().c_str()) == 0 || errno == ENOENT;
    ::unlink(ChatFile().c_str());
    if (removed)
        m_checkTicks = 0;
    return !removed;
}

void DataConnection::SetConnectionState(ConnectionState state)
{
    m_previousState = m_state;
    m_state = state;
    // Leaving a live state. A connection that reached Connected is reported with its final
    // reading, then the figures, bases and peer files are reset for the next dial.
    if (state == ConnectionState::Idle && m_previousState != ConnectionState::Idle) {
        if (m_reachedConnected) {
            // Read before ResetStatistics below, which would otherwise wipe the final totals.
            UpdateStatistics();
            PendingConnection done;
            done.endTime = QDateTime::currentDateTime();
            done.durationSeconds = m_stats.durationSeconds;
            done.userName = m_userName;
            done.bytesSent = m_stats.totalSent;
            done.bytesReceived = m_stats.totalReceived;
            done.ipAddress = m_ipAddress;
            if (m_host.connectionFinished)
                m_host.connectionFinished(done);
        }
        m_reachedConnected = false;
        m_baseSent = m_baseReceived = 0;
        ResetStatistics(m_stats, nowMs());
        CheckConnStatusTick();
    } else if (state == ConnectionState::Cancelling) {
        // Set so that a user's cancel does not end in an error box.
        m_suppressErrors = true;
    } else if (state == ConnectionState::Connected) {
        m_reachedConnected = true;
        m_suppressErrors = false;
        // Duration and rates count from link up, not from the click; the first reading sets the
        // baseline.
        ResetStatistics(m_stats, nowMs());
        UpdateStatistics();
    }
    if (m_host.stateChanged)
        m_host.stateChanged(state);
}

void DataConnection::ShowMessage(MsgId id)
{
    if (m_host.showMessage)
        m_host.showMessage(id);
}

void DataConnection::ShowRasError(int code, const QString& cause)
{
    // At most one error per attempt: the first sets the suppress flag, which ConnectClick,
    // Connected and OnEnded clear.
    if (m_suppressErrors || code == RasUserEnded)
        return;
    m_suppressErrors = true;
    if (m_host.showError)
        m_host.showError(code, cause);
}

LRESULT DataConnection::WndProc(UINT msg, WPARAM, LPARAM)
{
    if (msg != kRasDialEvent)
        return 0;
    std::deque<PppNotice> notices;
    {
        std::lock_guard lock(m_inboxMutex);
        // The swap keeps the lock only briefly; the notices are then handled unlocked, in arrival
        // order.
        notices.swap(m_inbox);
    }
    for (const PppNotice& n : notices)
        OnNotice(n);
    return 0;
}

void DataConnection::OnNotice(const PppNotice& n)
{
    switch (n.kind) {
    case PppNotice::Kind::Line:
        // The last non-empty output line becomes the cause shown if the dial fails.
        if (!n.line.empty())
            m_lastOutput = QString::fromLocal8Bit(n.line.c_str());
        break;
    case PppNotice::Kind::LinkUp:
        m_interface = n.interface;
        m_ipAddress = QString::fromStdString(n.address);
        // Idle covers an adopted pppd. During Cancelling or Disconnecting, the link coming up
        // leaves the state unchanged.
        if (m_state == ConnectionState::Idle || m_state == ConnectionState::Dialling)
            SetConnectionState(ConnectionState::Connected);
        break;
    case PppNotice::Kind::Ended:
        OnEnded(n.exitStatus);
        break;
    }
}

void DataConnection::OnEnded(int exitStatus)
{
    const ConnectionState was = m_state;
    // An Ended that arrives after the state is already Idle, such as after a forced Idle, changes
    // nothing.
    if (was == ConnectionState::Idle)
        return;
    SetConnectionState(ConnectionState::Idle);
    if (was == ConnectionState::Dialling) {
        const int code = exitStatus < 0 ? int(RasConnectionClosed) : int(RasErrorOfPppdExit(exitStatus));
        // Only a failed dial is an error. A negative exit status maps to a closed connection, and
        // an exit that maps to OK still means no connection was made.
        ShowRasError(code == RasOk ? int(RasNotConnected) : code, m_lastOutput);
    }
    // Cleared so the next attempt can report its own error.
    m_suppressErrors = false;
}
