#pragma once

#include "app/status/AutoConnectRule.h"
#include "app/tray/ImageList.h"
#include "engine/card/CardRecords.h"
#include "engine/card/CardWorker.h"
#include "ui_common/MsgId.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

class CardEngine;
struct DomainDisplay;
class MainWindowContext;
class MessageRouter;
class NoticePopups;
class QLabel;
class SupplyMonitor;
class TrayIcon;

namespace controls {
class TImImage;
}

// Owns the main window's status bar: the signal, supply, card, SIM, internet and two notice
// icons, the network-type, operator, roaming and service-domain labels, the signal poll
// (Timer_RSSI), the supply poll and the service flag. The polls read the card
// on the card worker and draw what it answered on the UI thread; a tick whose read is still under
// way reads nothing more.
class StatusPanel : public QWidget {
    Q_OBJECT

public:
    // The notice icons whose frames the notices blink.
    enum class NoticeIcon { MissedCall, NewSms };

    StatusPanel(MainWindowContext& context, TrayIcon& tray, NoticePopups& popups,
                CardEngine& engine, QWidget* parent = nullptr);
    ~StatusPanel() override;

    // Signal poll: stop, interval 1500 ms, tick count 0, signal level 0.
    void ResetSignalPoll();
    // One signal-poll step (the Timer_RSSI tick).
    void RunSignalPollTick();
    void StartSignalPoll();
    void StopSignalPoll();
    bool IsSignalPollRunning() const;
    int SignalPollInterval() const;
    int SignalLevel() const { return m_signalLevel; }

    // Supply poll (20000 ms).
    void StartSupplyPoll();
    void StopSupplyPoll();
    bool IsSupplyPollRunning() const;
    void ShowSupplyIcon(bool visible);
    bool IsSupplyIconShown() const;
    // Switches the supply averaging back to warm-up without clearing the ring.
    void RestartSupplyWarmUp();
    // One supply-poll step.
    void RunSupplyPollTick();

    // Status icons; images are indexes of the main tray list, hints message numbers.
    void SetInternetIcon(int image, MsgId hint);
    // A frame of the internet list while the internet icon blinks.
    void SetInternetFrame(int frame);
    void SetInternetHint(MsgId hint);
    void SetCardIcon(int image, MsgId hint);
    void SetCardIcon(int image);
    void SetCardHint(MsgId hint);
    void SetSimIcon(int image, MsgId hint);
    void SetSimIcon(int image);
    void SetNoticeIconFrame(NoticeIcon icon, int frame);
    void ShowNoticeIcon(NoticeIcon icon, bool visible);
    bool IsNoticeIconShown(NoticeIcon icon) const;
    void SetNoticeIconsEnabled(bool enabled);

    // Service-domain label and its hint empty.
    void ClearDomain();
    // Network type message 1082, service flag 0.
    void ShowNoService();
    // Operator label message 1084.
    void ShowOperatorNotFound();
    // Roaming label and hint empty.
    void ClearRoaming();
    // The state-11 read: network parameters and registration parameters shown; with
    // limitedCountsAsService, "Limited Service" sets the service flag to 1, and "No Service"
    // redraws the signal from a fresh quality read.
    void ReadNetworkParameters(bool limitedCountsAsService);

    // 1 while a usable network type is shown, else 0.
    int ServiceFlag() const { return m_serviceFlag; }

    // Registers WM_ZDON_NOTIFY and WM_ZPAS_NOTIFY.
    void RegisterHandlers(MessageRouter& router);
    // WM_ZDON_NOTIFY and WM_ZPAS_NOTIFY.
    void OnZdonNotify(const RegistrationNotice& notice);
    void OnZpasNotify(const QString& systemType);

    // Repaints the status controls after every state action. Nothing repaints them on a timer:
    // each control repaints itself when its image or text changes.
    void RepaintStatus();

    // Read back by the main window and by tests.
    QString NetworkTypeText() const;
    QString OperatorText() const;
    QString DomainText() const;
    QString RoamingText() const;

    // Timer handlers, called by the timers and directly by tests.
    void Timer_RSSITimer() { RunSignalPollTick(); }
    void Timer_PowerTimer() { RunSupplyPollTick(); }

signals:
    void NewSmsIconClicked();
    void MissedCallIconClicked();

public:
    static constexpr int kFastSignalInterval = 1500;
    static constexpr int kSlowSignalInterval = 10000;
    static constexpr int kSupplyInterval = 20000;

private:
    // What one read of the signal and network gave.
    struct SignalReads;
    void ShowSignalReads(const SignalReads& reads);
    void DrawSignal(int quality);
    void ShowOperatorName(const QString& name);
    void SetOperatorText(const QString& text);
    void ApplyRoaming(const QString& roaming);
    void FitOperatorLabel();
    void ShowSystemType(const QString& systemType, bool limitedCountsAsService);
    // The domain label; packet service runs the automatic connection.
    void ShowDomain(const DomainDisplay& domain);
    void SetDomain(const QString& text);
    void RunAutoConnectRule();
    void ApplySupplySample(int sample);
    void TurnRadioOff(bool includePinState, MsgId notice);

    MainWindowContext& m_context;
    TrayIcon& m_tray;
    NoticePopups& m_popups;
    CardEngine& m_engine;

    controls::TImImage* m_signalIcon = nullptr;
    controls::TImImage* m_supplyIcon = nullptr;
    QLabel* m_networkType = nullptr;
    QLabel* m_operator = nullptr;
    QLabel* m_roaming = nullptr;
    controls::TImImage* m_missedCallIcon = nullptr;
    controls::TImImage* m_newSmsIcon = nullptr;
    controls::TImImage* m_internetIcon = nullptr;
    QLabel* m_domain = nullptr;
    controls::TImImage* m_cardIcon = nullptr;
    controls::TImImage* m_simIcon = nullptr;

    QTimer Timer_RSSI;
    QTimer Timer_Power;
    int m_signalTicks = 0;
    int m_signalLevel = 0;
    int m_serviceFlag = 0;
    QString m_operatorName;
    std::unique_ptr<SupplyMonitor> m_supply;
    AutomaticConnection m_automaticConnection;
    // The signal poll's, the state-11 read's and the supply poll's card calls.
    CardCalls m_signalCalls;
    CardCalls m_stateReadCalls;
    CardCalls m_supplyCalls;
};
