/*
 * Owns the tray's context menu and, once the desktop offers a notification area, the
 * QSystemTrayIcon. The shown image is an index into one ImageList: SetIcon and the 800 ms
 * animation timer move the index, ShowImageList switches the list, and ApplyIcon pushes the pair
 * only when it changed. Each change recomputes the tooltip through TrayTooltipFor from the last
 * device state, the ringing flag and, while the internet list shows, the data window's text,
 * refreshed every second. Until MakeTray has built the tray, the icon and tooltip are only
 * remembered.
 */
#include "app/tray/TrayIcon.h"

#include "app/MainWindowContext.h"
#include "app/about/TAboutBox.h"
#include "app/navigation/HelpLauncher.h"
#include "app/tray/TrayImages.h"
#include "app/tray/TrayTooltip.h"
#include "controls/Theme.h"
#include "ui_common/TResStringManager.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

namespace {

// Several sizes let the tray pick the pixmap closest to its own icon size.
QIcon TrayImage(ImageList list, int index)
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(trayimages::ListImage(list, index, size));
    return icon;
}

} // namespace

TrayIcon::TrayIcon(MainWindowContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_menu(std::make_unique<QMenu>())
{
    m_menu->setObjectName(QStringLiteral("PMTrayMenu"));
    m_menu->setStyleSheet(QStringLiteral(
        "QMenu { background: %1; border: 1px solid %2; padding: 4px 0; }"
        "QMenu::item { color: %3; padding: 5px 28px 5px 16px; }"
        "QMenu::item:selected { background: %4; color: %5; }"
        "QMenu::item:disabled { color: %6; }"
        "QMenu::separator { height: 1px; background: %7; margin: 4px 8px; }")
                              .arg(controls::theme::surface.name(), controls::theme::border.name(),
                                   controls::theme::text.name(), controls::theme::accentSoft.name(),
                                   controls::theme::accent.name(), controls::theme::disabled.name(),
                                   controls::theme::divider.name()));
    // Trays that report a click only as Trigger, or not at all, still give a way back.
    QAction* showWindow = m_menu->addAction(GetString(1196_msg));
    showWindow->setObjectName(QStringLiteral("MIShowWindow"));
    m_menu->setDefaultAction(showWindow);
    m_menu->addSeparator();
    m_online = m_menu->addAction(GetString(1097_msg));
    m_online->setObjectName(QStringLiteral("MIOnline"));
    m_firstSeparator = m_menu->addSeparator();
    QAction* help = m_menu->addAction(GetString(1009_msg));
    help->setObjectName(QStringLiteral("MIHelp"));
    QAction* about = m_menu->addAction(GetString(1053_msg));
    about->setObjectName(QStringLiteral("MIAbout"));
    m_menu->addSeparator();
    m_exit = m_menu->addAction(GetString(1011_msg));
    m_exit->setObjectName(QStringLiteral("MIExit"));
    // The online item and its separator stay hidden until SetOnlineVisible and SetSeparatorVisible
    // show them.
    m_online->setVisible(false);
    m_firstSeparator->setVisible(false);

    connect(showWindow, &QAction::triggered, this, [this] { m_context.RestoreFromTray(); });
    // Choosing the online item posts the CheckingMode device state to the main window.
    connect(m_online, &QAction::triggered, this, [this] { m_context.PostDeviceState(DeviceState::CheckingMode); });
    connect(help, &QAction::triggered, this, [] { LaunchHelp(); });
    connect(about, &QAction::triggered, this, [this] { ShowAboutBox(m_context.MainWindow()); });
    connect(m_exit, &QAction::triggered, this, [this] { m_context.RequestClose(); });

    Timer_Animate.setInterval(800);
    Timer_Tooltip.setInterval(1000);
    connect(&Timer_Animate, &QTimer::timeout, this, [this] { Timer_AnimateTimer(); });
    connect(&Timer_Tooltip, &QTimer::timeout, this, [this] { Timer_TooltipTimer(); });
    // No tray exists yet, so this returns at once; MakeTray applies the icon when the tray is
    // built.
    ApplyIcon();
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::OnActivated(QSystemTrayIcon::ActivationReason why)
{
    // StatusNotifierItem trays report a click only as Trigger; others add DoubleClick.
    if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick)
        m_context.RestoreFromTray();
}

void TrayIcon::SetAnimation(bool on)
{
    if (on)
        Timer_Animate.start();
    else
        Timer_Animate.stop();
}

bool TrayIcon::IsAnimating() const
{
    return Timer_Animate.isActive();
}

void TrayIcon::ShowImageList(ImageList list)
{
    m_list = list;
    // Example: index 9 from the main list becomes 0 when switching to the four-frame NewSms list.
    if (m_icon >= ImageCount(list))
        m_icon = 0;
    ApplyIcon();
    // The data connection's text changes by itself (its duration): followed every second.
    if (m_list == ImageList::Internet)
        Timer_Tooltip.start();
    else
        Timer_Tooltip.stop();
    RefreshTooltip();
}

void TrayIcon::SetIcon(int index)
{
    m_icon = index;
    ApplyIcon();
    RefreshTooltip();
}

void TrayIcon::SetRinging(bool ringing)
{
    m_ringing = ringing;
    RefreshTooltip();
}

void TrayIcon::Timer_AnimateTimer()
{
    // The index wraps, so the Internet list runs through frames 0, 1, 2, 0.
    m_icon = (m_icon + 1) % ImageCount(m_list);
    ApplyIcon();
    RefreshTooltip();
}

void TrayIcon::ShowDeviceState(DeviceState deviceState)
{
    m_deviceState = deviceState;
    UpdateTooltip(deviceState);
}

void TrayIcon::RefreshTooltip()
{
    // Before the first device state there is no tooltip to choose.
    if (m_deviceState)
        UpdateTooltip(*m_deviceState);
}

void TrayIcon::ApplyIcon()
{
    // m_trayIcon is set only after a tray exists, so the first call made from MakeTray always
    // applies the icon.
    if (!m_tray || m_trayIcon == std::pair(m_list, m_icon))
        return;
    m_trayIcon = std::pair(m_list, m_icon);
    m_tray->setIcon(TrayImage(m_list, m_icon));
}

void TrayIcon::SetOnlineVisible(bool visible)
{
    m_online->setVisible(visible);
}

void TrayIcon::SetSeparatorVisible(bool visible)
{
    m_firstSeparator->setVisible(visible);
}

void TrayIcon::SetPowerMenusEnabled(bool enabled)
{
    m_online->setEnabled(enabled);
    m_exit->setEnabled(enabled);
}

void TrayIcon::UpdateTooltip(DeviceState deviceState)
{
    TrayTooltipInput input;
    input.deviceState = deviceState;
    input.list = m_list;
    input.icon = m_icon;
    input.ringing = m_ringing;
    input.dataWindowExists = m_context.DataWindowExists();
    // The data window's text is read only while that window exists and the internet list is shown.
    if (input.dataWindowExists && m_list == ImageList::Internet)
        input.dataStatusText = m_context.DataStatusText();
    // When TrayTooltipFor gives no text, the old tooltip stays. A new one is stored even without a
    // tray, so MakeTray can apply it later.
    if (const auto text = TrayTooltipFor(input); text && *text != m_tooltip) {
        m_tooltip = *text;
        if (m_tray)
            m_tray->setToolTip(m_tooltip);
    }
}

void TrayIcon::Timer_TooltipTimer()
{
    // The timer reads the device state from the context instead of the one last passed to
    // ShowDeviceState.
    UpdateTooltip(m_context.GetDeviceState());
}

void TrayIcon::Show()
{
    if (MakeTray())
        m_tray->show();
}

bool TrayIcon::IsTrayAvailable()
{
    return MakeTray();
}

bool TrayIcon::MakeTray()
{
    // Asking the desktop for its notification area takes a session-bus round trip: done when the
    // icon is first needed, not while the program starts.
    if (m_trayAsked)
        return m_tray != nullptr;
    // Set before the availability check: a desktop without a notification area is asked only once,
    // and IsTrayAvailable keeps answering false.
    m_trayAsked = true;
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    m_tray = new QSystemTrayIcon(this);
    // The menu stays owned by m_menu; the tray only shows it.
    m_tray->setContextMenu(m_menu.get());
    connect(m_tray, &QSystemTrayIcon::activated, this, &TrayIcon::OnActivated);
    ApplyIcon();
    // A tooltip computed before the tray existed is applied here.
    m_tray->setToolTip(m_tooltip);
    return true;
}
