#pragma once

#include "engine/AppStates.h"

#include <QString>

// What the device state machine needs from the main window: the display part of each state
// action (status icons, tray, polls, sounds), the start-up PIN and PUK dialogs, the windows
// that follow the device state, and the polls that call and connection changes switch.
class DeviceStateHost {
public:
    virtual ~DeviceStateHost() = default;

    // The icons, tray, polls and pages of entering state; called before the state's
    // engine calls. State 7 coming from 3 shows nothing.
    virtual void ShowState(DeviceState state, DeviceState previousState) = 0;
    // Repaints the status controls (after every state action).
    virtual void RefreshStatus() = 0;

    // The start-up dialogs: the PIN dialog (state 8), the PUK and new-PIN dialogs (state 9).
    virtual void OpenPinDialog() = 0;
    virtual void OpenPukDialogs() = 0;
    // Frees the dialogs, if any, and enables the main window.
    virtual void ClosePinDialogs() = 0;

    // The start-timer step: closes the splash and shows the main window and the tray icon.
    virtual void RunStartTimerStep() = 0;

    // DeviceStateChanged on every window that follows the device state, in the fixed order.
    virtual void NotifyDeviceStateChanged(DeviceState state) = 0;
    // DeviceStateChanged(Ready) on the SMS folders and contacts windows once the field sizes read.
    virtual void NotifyFieldSizesReady() = 0;
    virtual void SetAccountButtonEnabled(bool enabled) = 0;

    // Navigation buttons and notice icons.
    virtual void EnableAllTools() = 0;
    virtual void DisableAllTools() = 0;
    virtual void StartSignalPoll() = 0;
    virtual void StopSignalPoll() = 0;
    virtual void StartSupplyPoll() = 0;
    virtual void StopSupplyPoll() = 0;

    // Shows the message (text already fetched) in the single-button box of kind BoxKind::Error.
    virtual void ShowMessage(const QString& text) = 0;
};
