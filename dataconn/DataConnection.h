#pragma once

#include "dataconn/ConnStats.h"
#include "dataconn/DataLogBook.h"
#include "engine/AppStates.h"
#include "platform/WindowMessages.h"
#include "ui_common/MsgId.h"
#include "platform/dialup/PppProcess.h"
#include "platform/dialup/PppSystem.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

class NetConfigRecord;

// Owns one dial-up connection over pppd and its state machine: dials the default profile
// (its files written for this dial only), follows pppd until the link is up, reads the
// traffic each second, hangs up, notices the end (hang-up, the network, the modem gone) and
// hands each finished connection to the log. pppd's watcher thread reports by posted
// messages, so every step runs on the UI thread. No widgets.
class DataConnection : public MessageTarget {
public:
    // What the connection needs from the program around it.
    struct Host {
        std::function<bool()> hasNetworkService;
        // The modem's data port, empty when there is none.
        std::function<std::string()> dataPort;
        // Asks for user name and password; false when the user cancelled.
        std::function<bool(NetConfigRecord& profile, std::string& user, std::string& password)> askCredentials;
        std::function<void(ConnectionState)> stateChanged;
        // A failure with its message number and, where there is one, the cause.
        std::function<void(int rasError, const QString& cause)> showError;
        std::function<void(MsgId)> showMessage;
        std::function<void(const PendingConnection&)> connectionFinished;
    };

    DataConnection(Host host, platform::dialup::PppPaths paths, std::string dataDir);
    ~DataConnection() override;

    ConnectionState State() const { return m_state; }
    const ConnStats& Stats() const { return m_stats; }
    QString IpAddress() const { return m_ipAddress; }
    QString ProfileName() const { return m_profileName; }
    const platform::dialup::PppPaths& Paths() const { return m_paths; }
    std::string OptionsFile() const { return m_dataDir + "/options"; }
    std::string ChatFile() const { return m_dataDir + "/chat"; }

    // The connect button: connects when idle, cancels a dial, ends a connection. True when a
    // dial was started or a running connection adopted.
    bool ConnectClick();
    void DeviceStateChanged(DeviceState deviceState);
    // Adopts a pppd that carries a link over the modem's data port; true when it did.
    bool FindActiveConnection();

    // LinkDataUpdate tick while connected: false when the counters could not be read.
    bool UpdateStatistics();
    // CheckConnStatus tick after a connection ended: removes its files; false once done.
    bool CheckConnStatusTick();

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void Dial(const NetConfigRecord& profile, const std::string& user, const std::string& password);
    void HangUp();
    void SetConnectionState(ConnectionState state);
    void ShowRasError(int code, const QString& cause = {});
    void ShowMessage(MsgId id);
    std::string DataPort() const;
    void OnNotice(const platform::dialup::PppNotice& notice);
    void OnEnded(int exitStatus);

    Host m_host;
    platform::dialup::PppPaths m_paths;
    std::string m_dataDir;
    platform::dialup::PppProcess m_ppp;
    std::mutex m_inboxMutex;
    std::deque<platform::dialup::PppNotice> m_inbox;

    ConnectionState m_state = ConnectionState::Idle;
    ConnectionState m_previousState = ConnectionState::Idle;
    bool m_reachedConnected = false;
    bool m_suppressErrors = false;
    DeviceState m_deviceState = DeviceState::NoCard;
    ConnStats m_stats;
    std::uint64_t m_baseSent = 0;
    std::uint64_t m_baseReceived = 0;
    std::string m_interface;
    QString m_ipAddress;
    QString m_profileName;
    QString m_userName;
    QString m_lastOutput;
    int m_checkTicks = 0;
};
