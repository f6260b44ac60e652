#pragma once

#include "engine/AppStates.h"

#include <QString>

class QWidget;

// What the settings pages need from the main window and the tray.
class SettingsHost {
public:
    virtual ~SettingsHost() = default;

    // The main window itself (owner of boxes and dialogs).
    virtual QWidget* MainWindow() = 0;
    virtual void RefreshTitle() = 0;
    // Posts WM_DEVICE_STATE with state to the main window.
    virtual void PostDeviceState(DeviceState state) = 0;
    // The tray's power entries, off while an operator search or registration runs.
    virtual void EnablePowerMenus() = 0;
    virtual void DisablePowerMenus() = 0;
    // The navigation's Settings entry, disabled while an operator search or registration runs.
    virtual void SetSettingsEntryEnabled(bool enabled) = 0;
    // Plays a sound file once as a preview, or stops it.
    virtual void PreviewSound(const QString& path) = 0;
    virtual void StopPreview() = 0;
};
