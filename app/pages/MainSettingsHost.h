#pragma once

#include "settings/SettingsHost.h"

class TMainform;

// The settings pages' view of the real main window: its title, device state, tray power
// entries, Settings button and alert-sound player.
class MainSettingsHost final : public SettingsHost {
public:
    explicit MainSettingsHost(TMainform& mainform) : m_mainform(mainform) {}

    QWidget* MainWindow() override;
    void RefreshTitle() override;
    void PostDeviceState(DeviceState state) override;
    void EnablePowerMenus() override;
    void DisablePowerMenus() override;
    void SetSettingsEntryEnabled(bool enabled) override;
    void PreviewSound(const QString& path) override;
    void StopPreview() override;

private:
    TMainform& m_mainform;
};
