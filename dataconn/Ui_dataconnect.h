#pragma once

#include "dataconn/DataConnection.h"
#include "dataconn/TrafficLimit.h"
#include "ui_common/DeviceStateListener.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class TDataLogForm;
namespace controls {
class TImButton;
}

// What the Internet page needs from the program around it.
struct DataConnectEnvironment {
    std::function<bool()> hasNetworkService;
    std::function<std::string()> dataPort;
    // Posts WM_DATA_STATE with the new state to the windows that follow it.
    std::function<void(ConnectionState)> postDataState;
    platform::dialup::PppPaths paths;
    std::string dataDir;
    TrafficLimitSettings trafficLimit;
    // Keeps a changed allowance for the next start.
    std::function<void(const TrafficLimitSettings&)> saveTrafficLimit;
};

// The Internet page: the default profile's connection with its state, duration, traffic and
// rates, one button that connects, cancels or disconnects, and the link to the connection log.
class TData_connectform : public QWidget, public DeviceStateListener {
    Q_OBJECT

public:
    TData_connectform(QWidget* contentPanel, DataConnectEnvironment environment);
    ~TData_connectform() override;

    void SetLog(TDataLogForm* log) { m_log = log; }
    // A new allowance: followed from now on, also by a connection that is up, and kept.
    void SetTrafficLimit(const TrafficLimitSettings& limit);
    const TrafficLimitSettings& TrafficLimit() const { return m_limit.Settings(); }

    ConnectionState State() const { return m_connection.State(); }
    DataConnection& Connection() { return m_connection; }
    // Sent, received and duration for the tray; empty unless connected.
    QString ConnectionSummaryText() const;
    // The connect button's action; true when a dial started (or a connection was adopted).
    bool ConnectClick();
    void DeviceStateChanged(DeviceState deviceState) override;

    // Timer handlers, called by the timers and by tests.
    void LinkDataUpdateTimer();
    void CheckConnStatusTimer();
    void EnableConnBtnTimer();
    void DataAnimateTimer();

    controls::TImButton* ImButtonConnect() const { return m_connectButton; }
    QLabel* DataStateLabel() const { return m_stateLabel; }
    QLabel* DataHintLabel() const { return m_hintLabel; }
    QLabel* DataTimeLabel() const { return m_timeLabel; }
    QLabel* DataTrafficLabel() const { return m_trafficLabel; }
    QLabel* DataTxRateLabel() const { return m_txRateLabel; }
    QLabel* DataRxRateLabel() const { return m_rxRateLabel; }

private:
    void OnStateChanged(ConnectionState state);
    void ShowStatistics();
    void ShowError(int rasError, const QString& cause);
    void UpdateButton();
    void SetStatisticsVisible(bool visible);
    void StartTrafficPeriod();
    void CheckTrafficLimit();
    void StartAnimation(bool up);
    void StopAnimation();

    DataConnectEnvironment m_environment;
    DataConnection m_connection;
    TDataLogForm* m_log = nullptr;
    DeviceState m_deviceState = DeviceState::NoCard;
    bool m_buttonHeld = false;
    TrafficLimitWatch m_limit;
    QDate m_period;
    std::uint64_t m_periodLoggedBytes = 0;

    QLabel* m_stateImage = nullptr;
    QLabel* m_stateLabel = nullptr;
    QLabel* m_hintLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QLabel* m_trafficLabel = nullptr;
    QLabel* m_txRateLabel = nullptr;
    QLabel* m_rxRateLabel = nullptr;
    QLabel* m_queryLog = nullptr;
    controls::TImButton* m_connectButton = nullptr;
    QTimer m_linkDataUpdate;
    QTimer m_checkConnStatus;
    QTimer m_enableConnBtn;
    QTimer m_dataAnimate;
    // Dialling counts the frames up, cancelling and disconnecting count them down.
    int m_animationFrame = 0;
    bool m_animationUp = true;
};
