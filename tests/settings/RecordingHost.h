#pragma once

#include "settings/SettingsHost.h"

#include <QWidget>

#include <vector>

// Stands in for the main window and the tray: records what the settings pages asked of them.
class RecordingHost final : public SettingsHost {
public:
    QWidget* MainWindow() override { return &m_window; }
    void RefreshTitle() override {}
    void PostDeviceState(DeviceState state) override { posted.push_back(state); }
    void EnablePowerMenus() override { powerMenus = true; }
    void DisablePowerMenus() override { powerMenus = false; }
    void SetSettingsEntryEnabled(bool enabled) override { settingsEntry = enabled; }
    void PreviewSound(const QString& path) override { previews.push_back(path); }
    void StopPreview() override {}

    std::vector<DeviceState> posted;
    std::vector<QString> previews;
    bool powerMenus = true;
    bool settingsEntry = true;

private:
    QWidget m_window;
};
