#pragma once

#include "dataconn/Ui_dataconnect.h"

#include "app/MainWindowContext.h"
#include "app/state/DeviceStateHost.h"
#include "engine/card/CardWorker.h"
#include "platform/WindowMessages.h"
#include "ui_common/MessageRouter.h"
#include "ui_common/MsgId.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <chrono>
#include <memory>
#include <optional>

class AlertSoundPlayer;
class AppWindows;
class CardEngine;
class Class0Queue;
class DeviceStateMachine;
class MainStateDisplay;
class Navigation;
class NoticeCenter;
class NoticePopups;
class PowerHandler;
class QLabel;
class StartupPinDialogs;
class StatusPanel;
class TrayIcon;
class TStartForm;
class TAffixationfrm;
class TCall_managerform;
class TCrForm;
class TSatMenuDisplayForm;
class Tussdfrm;
struct SmsRecord;

namespace controls {
class TImButton;
class TImImage;
class TImPanel;
} // namespace controls

// Owns the main window: a borderless 640 by 476 window with a skinned title bar, the navigation
// row, the content panel that shows the pages and the status bar; the device state machine and
// the routing of every engine event; the start-up PIN and PUK dialogs, the class-0 queue, the
// tray icon, the notices and the power handling. Its creation starts the device engine, its
// destruction shuts it down.
class TMainform : public QWidget, public MessageTarget, public MainWindowContext, public DeviceStateHost {
    Q_OBJECT

public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 476;
    static constexpr int kStartTimerInterval = 10000;
    // How long the exit lets the modem take to leave the card as asked before cutting it off.
    static constexpr std::chrono::milliseconds kCardLeaveGrace{1500};
    // How long showing the window before the loop runs waits for the window system to put it
    // on screen.
    static constexpr std::chrono::milliseconds kFirstPaintWait{200};

    // The navigation row, in its order.
    enum Page { Internet, Account, Messages, Contacts, Calls, Statistics, Settings, Help, PageCount };

    // engine: the card calls (the real engine by default).
    explicit TMainform(CardEngine* engine = nullptr, QWidget* parent = nullptr);
    ~TMainform() override;

    // Registers the windows created after this one: the pages of the navigation row and the
    // windows that follow the device state. When the window was shown before them, the
    // Internet page of its first showing opens now.
    void SetWindows(AppWindows* windows);
    // Shows the window and paints it at once, before the message loop runs. Before SetWindows,
    // the engine's start is not acted on until the windows are set.
    void ShowNow();
    // The splash shown until the start-timer step (not owned; freed by that step).
    void SetSplash(TStartForm* splash);
    // The start-timer step: closes the splash and shows the window and the tray icon, once.
    void RunStartTimerStep() override;
    bool IsStartTimerRunning() const { return Timer_Start.isActive(); }

    DeviceState GetDeviceState() const override;
    void SetBusy(std::uint8_t busy);
    void EnableAllTools() override;
    void DisableAllTools() override;
    void EnablePowerMenus();
    void DisablePowerMenus();

    controls::TImButton* PageButton(Page page) const { return m_pageButtons[page]; }
    QLabel* PageCaption(Page page) const { return m_pageCaptions[page]; }
    controls::TImPanel* ContentPanel() const { return m_contentPanel; }
    Page CurrentPage() const;
    // Shows page as its navigation button does.
    void OpenPage(Page page);

    DeviceStateMachine& StateMachine() const { return *m_stateMachine; }
    StartupPinDialogs& PinDialogs() const { return *m_pinDialogs; }
    StatusPanel& Status() const { return *m_status; }
    TrayIcon& Tray() const { return *m_tray; }
    AlertSoundPlayer& AlertSounds() const { return *m_sound; }
    NoticeCenter& Notices() const { return *m_notices; }
    PowerHandler& Power() const { return *m_power; }
    Class0Queue& Class0Messages() const { return *m_class0; }
    NoticePopups& Popups() const { return *m_popups; }
    // The message behind the new-message icon, or nullptr.
    const SmsRecord* LastNewMessage() const { return m_lastNewMessage.get(); }
    // The result of BL_Startup at creation.
    int EngineStartResult() const { return m_engineStartResult; }
    // The card calls the main window was given; its windows use the same.
    CardEngine& Engine() const { return m_engine; }

    // Every message goes through the router, where each part registered what it handles.
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    MessageRouter& Router() { return m_router; }

    // MainWindowContext.
    CallState GetCallState() const override;
    ConnectionState GetConnectionState() const override;
    bool DataWindowExists() const override;
    QString DataStatusText() const override;
    bool IsUssdPending() const override;
    void PostDeviceState(DeviceState state) override;
    void RadioTurnedOff(bool pinStateToo) override;
    bool StartDataConnection() override;
    // What the Internet page dials with: the data port, pppd's paths and the service flag.
    DataConnectEnvironment DataEnvironment();
    TData_connectform* DataForm() const;
    void SendUssdRequest(const QString& request, std::function<void(bool sent)> sent) override;
    std::string AppIniPath() const override;
    QWidget* MainWindow() override { return this; }
    void ShowContentPanel() override;
    void ShowInternetPage() override;
    void RefreshTitle() override;
    // A page's own title in the title bar, until the next RefreshTitle.
    void ShowTitle(const QString& title);
    QString TitleText() const;
    // Locks the navigation row and the content panel, busy, while a window runs over a list
    // (its progress box stays usable); false unlocks.
    void LockForRun(bool lock);
    bool IsMinimisedOrHidden() const override;
    void RestoreFromTray() override;
    void RequestClose() override;
    // The session ends (logout, kill, Ctrl+C): closes as a confirmed Exit does, without asking
    // and whatever runs, since the program ends either way.
    void CloseForSessionEnd();
    void OpenKeptNewMessage() override;
    void ReleaseKeptNewMessage() override;
    void OpenCallRecords() override;
    void AnswerCall() override;
    void RejectCall() override;

    // DeviceStateHost.
    void ShowState(DeviceState state, DeviceState previousState) override;
    void RefreshStatus() override;
    void OpenPinDialog() override;
    void OpenPukDialogs() override;
    void ClosePinDialogs() override;
    void NotifyDeviceStateChanged(DeviceState state) override;
    void NotifyFieldSizesReady() override;
    void SetAccountButtonEnabled(bool enabled) override;
    void StartSignalPoll() override;
    void StopSignalPoll() override;
    void StartSupplyPoll() override;
    void StopSupplyPoll() override;
    void ShowMessage(const QString& text) override;

    // The full path of a file beside the executable.
    static std::string BesideExecutable(const char* fileName);

signals:
    // The close was confirmed and the card switched off: the program ends.
    void CloseAccepted();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    // The confirmed close: the card left offline, the kept new message released, the program ends.
    void LeaveCardAndEnd();
    void CreateTitleBar();
    void CreateNavigationRow();
    void CreateContentPanel();
    void CreateStatusBar();
    void CreateParts();
    void ApplySkin();
    void FillTexts();
    void StartEngine();
    // The engine's start is done: the first device state (and a database problem, said once).
    void EngineStarted(int result);
    void RegisterHandlers();
    void ImImage_Title_MinClick();
    void ImImage_Title_CloseClick();
    // The reason closing is refused now, or none.
    std::optional<MsgId> CloseRefusal() const;
    // The account page and its USSD window, once the windows exist.
    void WireAccountPage();
    // The SIM toolkit page, reached from the account page.
    void WireToolkitPage();
    // The SMS windows' load timers join the pause while a call is dialled.
    void WireSmsWindows();
    // The call manager and the call records: the main window's notices, the settings windows'
    // call-state messages, the PIN prompt's emergency numbers.
    void WireCallWindows();

    CardEngine& m_engine;
    MessageRouter m_router;
    bool m_shownOnce = false;
    bool m_restoredFromTray = false;
    // The first showing came before the pages existed: the Internet page is still to open.
    bool m_internetPageDue = false;
    // Shown before the other windows existed: the engine's start result waits for them.
    bool m_holdEngineStart = false;
    std::optional<int> m_heldEngineStart;
    // The exit was accepted and the card is being left.
    bool m_leaving = false;
    int m_engineStartResult = 0;
    // The engine's start and the card left at exit, on the card worker.
    CardCalls m_startCalls;
    controls::TImPanel* m_bgImage = nullptr;
    controls::TImPanel* m_titleBar = nullptr;
    controls::TImImage* m_titleLogo = nullptr;
    QLabel* m_titleLabel = nullptr;
    controls::TImImage* m_titleMin = nullptr;
    controls::TImImage* m_titleClose = nullptr;
    controls::TImPanel* m_toolsPanel = nullptr;
    std::array<controls::TImButton*, PageCount> m_pageButtons{};
    std::array<QLabel*, PageCount> m_pageCaptions{};
    controls::TImPanel* m_contentPanel = nullptr;
    QLabel* m_welcomeLabel = nullptr;
    QLabel* m_identifierLabel = nullptr;
    controls::TImPanel* m_statusBar = nullptr;

    std::unique_ptr<TrayIcon> m_tray;
    std::unique_ptr<NoticePopups> m_popups;
    StatusPanel* m_status = nullptr;
    std::unique_ptr<AlertSoundPlayer> m_sound;
    std::unique_ptr<NoticeCenter> m_notices;
    std::unique_ptr<Navigation> m_navigation;
    std::unique_ptr<MainStateDisplay> m_display;
    std::unique_ptr<DeviceStateMachine> m_stateMachine;
    std::unique_ptr<StartupPinDialogs> m_pinDialogs;
    std::unique_ptr<Class0Queue> m_class0;
    std::unique_ptr<PowerHandler> m_power;
    std::unique_ptr<SmsRecord> m_lastNewMessage;
    AppWindows* m_windows = nullptr;
    QPointer<TAffixationfrm> m_account;
    QPointer<Tussdfrm> m_ussd;
    QPointer<TSatMenuDisplayForm> m_toolkit;
    QPointer<TCall_managerform> m_callManager;
    QPointer<TCrForm> m_callRecords;
    QPointer<TStartForm> m_splash;
    QTimer Timer_Start;
};
