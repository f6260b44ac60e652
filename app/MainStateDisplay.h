#pragma once

#include "engine/AppStates.h"

class AlertSoundPlayer;
class MainWindowContext;
class NoticeCenter;
class StatusPanel;
class TrayIcon;

// Owns what each device state shows: the status icons and labels, the tray's icon and menu
// entries, the polls, the blinks and the alert sound that a state action sets.
class MainStateDisplay {
public:
    MainStateDisplay(MainWindowContext& context, StatusPanel& status, TrayIcon& tray,
                     NoticeCenter& notices, AlertSoundPlayer& sound);

    // The display part of entering state (the previous state still current).
    void Show(DeviceState state);

private:
    void ShowNoCard();
    void ShowCardFound();
    void ShowCheckingMode();
    void ShowNoSim();
    void ShowOnline();
    void ShowOffline();
    void ShowCodeRequired();
    void ShowSimBlocked();
    void ShowSimAccepted();
    void ShowReady();

    // Card absent or off: signal poll reset, blinks stopped, no service, no operator.
    void ShowCardDown(int trayIcon);
    void SetTrayMain(int icon);
    void SetMenuEntries(bool online, bool separator);
    bool IsConnected() const;

    MainWindowContext& m_context;
    StatusPanel& m_status;
    TrayIcon& m_tray;
    NoticeCenter& m_notices;
    AlertSoundPlayer& m_sound;
};
