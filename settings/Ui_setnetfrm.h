#pragma once

#include "engine/AppStates.h"
#include "ui_common/EngineTask.h"
#include "settings/NetworkSelection.h"
#include "settings/TSettingsPage.h"
#include "ui_common/MessageRouter.h"

#include <array>

class QGroupBox;
class QRadioButton;
class CardEngine;
class SettingsHost;
class TManual_Set;
class TSet_securityform;

// Owns the network page: automatic or manual network selection and the automatic mode, with
// its rules (NetworkSelection) and the engine calls they lead to, made off the UI thread. Manual
// selection opens the manual selection window.
class TSet_netform : public TSettingsPage, public MessageHandlerOwner {
    Q_OBJECT

public:
    TSet_netform(QWidget* contentPanel, SettingsHost& host, CardEngine& engine);

    // The windows the page works with.
    void SetManualWindow(TManual_Set* manual) { m_manual = manual; }
    void SetSecurityPage(TSet_securityform* security) { m_security = security; }

    void DeviceStateChanged(DeviceState state);
    DeviceState CurrentDeviceState() const { return m_deviceState; }
    // WM_CALL_STATE, WM_DATA_STATE and WM_USSD_FINISHED of the main window.
    void RegisterHandlers(MessageRouter& router) override;
    void OnCallState(CallState callState);
    void OnDataState(ConnectionState dataState);
    void OnUssdFinished();
    // The process-wide data-busy mark: a data connection is not idle.
    static bool DataBusy();

    // The settings menu enables or disables the two groups before it shows the page.
    void SetGroupsEnabled(bool enabled);

    // From the manual window: a registration succeeded, or leaving it restored an automatic mode.
    void ManualRegistered();
    void AutomaticRestored(SelectMode mode, bool ok);
    NetworkSelection& Selection() { return m_selection; }

    QGroupBox* RadioGroup_NetOpt() const { return m_netOpt; }
    QGroupBox* RadioGroup_Auto() const { return m_auto; }
    QRadioButton* AutomaticRadio() const { return m_automatic; }
    QRadioButton* ManualRadio() const { return m_manualRadio; }
    QRadioButton* AutoChoiceRadio(AutoChoice choice) const;
    // Engine calls still under way.
    int PendingCalls() const { return m_tasks.Pending(); }

    void ApplyButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AutoChoice CurrentChoice() const;
    void ShowChoices(bool manual, AutoChoice choice);
    void UpdateApplyButton();
    void NetOptChanged();
    bool Busy() const;
    void EnableIfIdle();

    SettingsHost& m_host;
    CardEngine& m_engine;
    NetworkSelection m_selection;
    EngineTasks m_tasks;
    TManual_Set* m_manual = nullptr;
    TSet_securityform* m_security = nullptr;
    DeviceState m_deviceState = DeviceState::NoCard;
    bool m_callBusy = false;
    bool m_applying = false;

    QGroupBox* m_netOpt = nullptr;
    QRadioButton* m_automatic = nullptr;
    QRadioButton* m_manualRadio = nullptr;
    QGroupBox* m_auto = nullptr;
    std::array<QRadioButton*, 3> m_autoChoices{};
};
