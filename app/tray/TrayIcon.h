#pragma once

#include "app/tray/ImageList.h"
#include "engine/AppStates.h"

#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

class MainWindowContext;
class QAction;
class QMenu;

// Owns the notification-area icon: its menu (Show window, separator, Online, separator, Help,
// About, separator, Exit), the image list shown and its 800 ms animation, the ringing flag and
// the tooltip, which follows each change of the device state, the images and the ringing flag
// at once, and the data connection's text every second while the internet images show. A click or double click on the icon and Show window bring the main window back,
// Online posts device state 3, Help opens the help page, About shows the About box, Exit asks
// to close.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    explicit TrayIcon(MainWindowContext& context, QObject* parent = nullptr);
    ~TrayIcon() override;

    // Animation steps through the current list every 800 ms; off keeps the current icon.
    void SetAnimation(bool on);
    bool IsAnimating() const;
    void ShowImageList(ImageList list);
    ImageList CurrentList() const { return m_list; }
    void SetIcon(int index);
    int CurrentIcon() const { return m_icon; }

    void SetOnlineVisible(bool visible);
    void SetSeparatorVisible(bool visible);
    // Online and Exit, disabled around the network search.
    void SetPowerMenusEnabled(bool enabled);

    // The ringing flag: set while an incoming call rings.
    void SetRinging(bool ringing);
    bool IsRinging() const { return m_ringing; }

    // The device state the main window shows now; the tooltip follows it.
    void ShowDeviceState(DeviceState deviceState);
    // Sets the tooltip for the device state.
    void UpdateTooltip(DeviceState deviceState);
    QString Tooltip() const { return m_tooltip; }
    // The 1000 ms tooltip step runs only while the tooltip shows the data connection's text.
    bool IsTooltipStepRunning() const { return Timer_Tooltip.isActive(); }

    // Shows the icon in the notification area (when the desktop has one).
    void Show();
    // Whether the desktop has a notification area; asked once, when first needed.
    bool IsTrayAvailable();

    // The icon was clicked, double-clicked or its menu asked for.
    void OnActivated(QSystemTrayIcon::ActivationReason why);

    QMenu* Menu() const { return m_menu.get(); }
    QAction* OnlineAction() const { return m_online; }

    // Timer handlers, called by the timers and directly by tests.
    void Timer_AnimateTimer();
    void Timer_TooltipTimer();

private:
    void ApplyIcon();
    // The icon in the notification area, made on first use; false when the desktop has none.
    bool MakeTray();
    // The tooltip again after a change of the images or the ringing flag.
    void RefreshTooltip();

    MainWindowContext& m_context;
    std::unique_ptr<QMenu> m_menu;
    QAction* m_online = nullptr;
    QAction* m_firstSeparator = nullptr;
    QAction* m_exit = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    bool m_trayAsked = false;
    QTimer Timer_Animate;
    QTimer Timer_Tooltip;
    ImageList m_list = ImageList::Main;
    int m_icon = 0;
    // The picture the tray shows now: the pollers ask for the same one again and again.
    std::optional<std::pair<ImageList, int>> m_trayIcon;
    bool m_ringing = false;
    std::optional<DeviceState> m_deviceState;
    QString m_tooltip;
};
