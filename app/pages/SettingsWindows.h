#pragma once

#include "engine/AppStates.h"

#include <QString>

#include <memory>

class MainSettingsHost;
class QWidget;
class TMainform;
class TManual_Set;
class TSetDownloadForm;
class TSetMenuForm;
class TSet_netform;
class TSet_securityform;
class TSet_soundform;
class TSet_updateform;

// Owns the wiring of the settings windows into the main window: creates each of them when the
// start-up order reaches it, links them to one another and to the pages of other parts, and
// passes them the device state.
class SettingsWindows {
public:
    explicit SettingsWindows(TMainform& mainform);
    ~SettingsWindows();
    SettingsWindows(const SettingsWindows&) = delete;
    SettingsWindows& operator=(const SettingsWindows&) = delete;

    // The window of windowClass when it is a settings window, else nullptr. The caller owns it.
    QWidget* Create(const QString& windowClass, QWidget* contentPanel);
    // Links the windows once all exist; window looks up the others by class name (the profile
    // list page and the SMS settings page of the menu, whatever they are by then).
    void Link(const std::function<QWidget*(const QString&)>& window);

    // Whether window is one of these and took the state.
    bool DeviceStateChanged(QWidget* window, DeviceState state) const;
    // The main window's Settings button, once the menu is in front.
    void OpenFromNavigation() const;

    TSetMenuForm* Menu() const { return m_menu; }
    TSet_netform* NetworkPage() const { return m_network; }
    TManual_Set* ManualWindow() const { return m_manual; }
    TSet_securityform* SecurityPage() const { return m_security; }
    TSet_soundform* SoundPage() const { return m_sound; }
    TSetDownloadForm* UpdateLauncher() const { return m_launcher; }
    TSet_updateform* UpdatePage() const { return m_updatePage; }

private:
    TMainform& m_mainform;
    std::unique_ptr<MainSettingsHost> m_host;
    TSetMenuForm* m_menu = nullptr;
    TSet_netform* m_network = nullptr;
    TManual_Set* m_manual = nullptr;
    TSet_securityform* m_security = nullptr;
    TSet_soundform* m_sound = nullptr;
    TSetDownloadForm* m_launcher = nullptr;
    TSet_updateform* m_updatePage = nullptr;
};
