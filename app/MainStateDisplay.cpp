/*
 * Turns each device state into display changes. Show dispatches on the state to one private
 * routine and then passes the state to the tray. The routines set status-panel icons and hints,
 * switch the supply and signal polls, stop blinks and the alert sound, choose the tray icon and
 * the tray's online entry and separator, and for no card and offline bring the Internet page
 * forward. The card-down steps shared by several states are kept in ShowCardDown.
 */
#include "app/MainStateDisplay.h"

#include "app/MainWindowContext.h"
#include "app/notices/NoticeCenter.h"
#include "app/sound/AlertSoundPlayer.h"
#include "app/status/StatusPanel.h"
#include "app/tray/TrayIcon.h"
#include "ui_common/MsgId.h"

MainStateDisplay::MainStateDisplay(MainWindowContext& context, StatusPanel& status, TrayIcon& tray,
                                   NoticeCenter& notices, AlertSoundPlayer& sound)
    : m_context(context)
    , m_status(status)
    , m_tray(tray)
    , m_notices(notices)
    , m_sound(sound)
{
}

void MainStateDisplay::Show(DeviceState state)
{
    // PinRequired and PukRequired share one routine that only sets the tray menu entries; the PIN
    // dialogs are opened through the main window's own handlers.
    switch (state) {
    case DeviceState::NoCard: ShowNoCard(); break;
    case DeviceState::CardFound: ShowCardFound(); break;
    case DeviceState::CheckingMode: ShowCheckingMode(); break;
    case DeviceState::NoSim: ShowNoSim(); break;
    case DeviceState::Online: ShowOnline(); break;
    case DeviceState::Offline: ShowOffline(); break;
    case DeviceState::PinRequired:
    case DeviceState::PukRequired: ShowCodeRequired(); break;
    case DeviceState::SimBlocked: ShowSimBlocked(); break;
    case DeviceState::SimAccepted: ShowSimAccepted(); break;
    case DeviceState::Ready: ShowReady(); break;
    }
    // Runs after every branch, so the tray learns each state, even states that change nothing
    // else.
    m_tray.ShowDeviceState(state);
}

bool MainStateDisplay::IsConnected() const
{
    return m_context.GetConnectionState() == ConnectionState::Connected;
}

void MainStateDisplay::SetTrayMain(int icon)
{
    // Animation is stopped and the main image list chosen before the icon is set, so the icon
    // number indexes the main list.
    m_tray.SetAnimation(false);
    m_tray.ShowImageList(ImageList::Main);
    m_tray.SetIcon(icon);
}

void MainStateDisplay::SetMenuEntries(bool online, bool separator)
{
    m_tray.SetOnlineVisible(online);
    m_tray.SetSeparatorVisible(separator);
}

void MainStateDisplay::ShowCardDown(int trayIcon)
{
    m_status.ResetSignalPoll();
    // All three blink flags are true here; ShowSimBlocked passes false for the third and
    // ShowSimAccepted stops only the third.
    m_notices.StopBlinks(true, true, true);
    m_status.SetInternetIcon(6, 1072_msg);
    m_status.ClearDomain();
    m_status.SetSimIcon(4, 1057_msg);
    m_status.ShowNoService();
    m_status.ShowOperatorNotFound();
    // ShowNoCard passes 0, while ShowCardFound and ShowOffline pass 7.
    SetTrayMain(trayIcon);
    m_status.ClearRoaming();
}

void MainStateDisplay::ShowNoCard()
{
    // The supply poll stops and its icon hides only with no card; ShowOffline stops the poll but
    // leaves the icon as it is.
    m_status.StopSupplyPoll();
    m_status.ShowSupplyIcon(false);
    ShowCardDown(0);
    m_status.SetCardIcon(0, 1163_msg);
    SetMenuEntries(false, false);
    m_sound.StopAlertSound();
    m_context.ShowInternetPage();
}

void MainStateDisplay::ShowCardFound()
{
    ShowCardDown(7);
    SetMenuEntries(false, false);
    m_status.SetCardIcon(7, 1164_msg);
}

void MainStateDisplay::ShowCheckingMode()
{
    // Besides starting the poll, as ShowOnline also does, this state shows the supply icon and
    // restarts the warm-up.
    m_status.StartSupplyPoll();
    m_status.ShowSupplyIcon(true);
    m_status.RestartSupplyWarmUp();
}

void MainStateDisplay::ShowNoSim()
{
    m_status.SetSimIcon(4, 1057_msg);
    m_status.SetCardHint(1167_msg);
    m_tray.SetIcon(4);
    SetMenuEntries(false, true);
    m_status.ShowNoService();
}

void MainStateDisplay::ShowOnline()
{
    m_status.StartSupplyPoll();
    m_tray.SetIcon(1);
    m_status.SetCardIcon(1, 1167_msg);
    SetMenuEntries(false, true);
}

void MainStateDisplay::ShowOffline()
{
    m_status.StopSupplyPoll();
    ShowCardDown(7);
    m_status.SetCardIcon(7, 1165_msg);
    SetMenuEntries(true, false);
    m_sound.StopAlertSound();
    m_context.ShowInternetPage();
}

void MainStateDisplay::ShowCodeRequired()
{
    SetMenuEntries(false, true);
}

void MainStateDisplay::ShowSimBlocked()
{
    m_status.ResetSignalPoll();
    m_notices.StopBlinks(true, true, false);
    m_status.ClearDomain();
    m_status.SetSimIcon(9, 1093_msg);
    m_status.SetCardHint(1167_msg);
    m_status.ShowNoService();
    m_status.ShowOperatorNotFound();
    SetTrayMain(9);
    m_status.ClearRoaming();
    SetMenuEntries(false, true);
    m_sound.StopAlertSound();
}

void MainStateDisplay::ShowSimAccepted()
{
    m_status.SetSimIcon(8, 1071_msg);
    m_status.SetCardHint(1167_msg);
    m_notices.StopBlinks(false, false, true);
    m_status.SetInternetIcon(6, 1072_msg);
    // Not connected gives tray icon 2; connected gives icon 3 only when the tray shows the
    // Internet list, so a connected tray on another list is left unchanged.
    if (!IsConnected())
        SetTrayMain(2);
    else if (m_tray.CurrentList() == ImageList::Internet)
        SetTrayMain(3);
    SetMenuEntries(false, true);
    // One signal tick runs at once so the display does not wait a full interval, then the periodic
    // poll starts.
    m_status.ReadNetworkParameters(true);
    m_status.RunSignalPollTick();
    m_status.StartSignalPoll();
}

void MainStateDisplay::ShowReady()
{
    m_status.SetCardIcon(1);
    m_status.SetSimIcon(5, 1095_msg);
    m_status.SetCardHint(1167_msg);
    m_notices.StartBalancePoll();
    // Started only when not already running, so reaching Ready after SimAccepted does not restart
    // the poll.
    if (!m_status.IsSignalPollRunning()) {
        m_status.RunSignalPollTick();
        m_status.StartSignalPoll();
    }
    if (IsConnected() && m_tray.CurrentList() == ImageList::Internet)
        SetTrayMain(3);
    SetMenuEntries(false, true);
}
