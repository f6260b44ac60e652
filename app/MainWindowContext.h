#pragma once

#include "engine/AppStates.h"

#include <QString>

#include <functional>
#include <string>

class QWidget;

// What the status bar, tray, notices and navigation need from the main window. TMainform
// implements it; tests fake it.
class MainWindowContext {
public:
    virtual ~MainWindowContext() = default;

    virtual DeviceState GetDeviceState() const = 0;
    // The call manager's call state.
    virtual CallState GetCallState() const = 0;
    // The data connection window's connection state.
    virtual ConnectionState GetConnectionState() const = 0;
    // Whether the data connection window exists, and its status text for the tray tooltip.
    virtual bool DataWindowExists() const = 0;
    virtual QString DataStatusText() const = 0;
    // Whether the USSD window has a request pending.
    virtual bool IsUssdPending() const = 0;

    // Posts WM_DEVICE_STATE with state to the main window.
    virtual void PostDeviceState(DeviceState state) = 0;
    // A low supply switched the radio off (pinStateToo: also leave the PIN prompt); the device
    // state machine takes the card offline and keeps it there.
    virtual void RadioTurnedOff(bool pinStateToo) = 0;
    // Starts a data connection exactly as the data connection window's connect button does;
    // false when no connection was started.
    virtual bool StartDataConnection() = 0;
    // Sends a USSD request through the USSD module (the balance-activation offer); sent learns,
    // later, whether the modem took it.
    virtual void SendUssdRequest(const QString& request, std::function<void(bool sent)> sent) = 0;

    // The full path of app.ini beside the executable.
    virtual std::string AppIniPath() const = 0;

    // The main window itself (owner of boxes and popups).
    virtual QWidget* MainWindow() = 0;
    virtual void ShowContentPanel() = 0;
    // Shows the content panel with the data connection window: the Internet page.
    virtual void ShowInternetPage() = 0;
    virtual void RefreshTitle() = 0;
    // True while the window is minimised to the tray or otherwise hidden.
    virtual bool IsMinimisedOrHidden() const = 0;
    // Brings the window back from the tray (releases the new-SMS popup, shows the window).
    virtual void RestoreFromTray() = 0;
    // The close request of the title bar and the tray's Exit entry.
    virtual void RequestClose() = 0;

    // Opens the SMS list on the kept new message's box and storage (new-SMS icon and popup).
    virtual void OpenKeptNewMessage() = 0;
    // Frees the kept new-message record (the new-SMS notice was cleared).
    virtual void ReleaseKeptNewMessage() = 0;
    // Opens the call records window (missed-call icon).
    virtual void OpenCallRecords() = 0;
    // Answers or rejects the ringing call through the call manager (incoming-call popup).
    virtual void AnswerCall() = 0;
    virtual void RejectCall() = 0;
};
