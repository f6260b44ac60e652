#pragma once

#include "engine/AppStates.h"
#include "ui_common/EngineTask.h"
#include "settings/TSettingsPage.h"

class QCheckBox;
class QLabel;
class CardEngine;
class SettingsHost;

namespace controls {
class TImButton;
} // namespace controls

// Owns the security page: the SIM's PIN request on or off and the PIN change (the rules are
// PinSecurity's), and the backup and restore of the engine's database to and from a file.
class TSet_securityform : public TSettingsPage {
    Q_OBJECT

public:
    TSet_securityform(QWidget* contentPanel, SettingsHost& host, CardEngine& engine);

    void DeviceStateChanged(DeviceState state);
    DeviceState CurrentDeviceState() const { return m_deviceState; }
    // The PIN controls, which the network page and the settings menu also switch.
    void SetPinControlsEnabled(bool enabled);

    // The file the backup and restore dialogs choose; tests answer it themselves.
    void SetFileChooser(std::function<QString(bool forSaving)> chooser) { m_chooseFile = std::move(chooser); }

    void ApplyButtonClick();
    void ImButton_ModPINClick();
    void ImButton_BKClick();
    void ImButton_RestoreClick();
    // Engine calls still under way.
    int PendingCalls() const { return m_tasks.Pending(); }

    QCheckBox* CheckBox_EnablePIN() const { return m_enablePin; }
    QCheckBox* CheckBox_DisPwoer() const { return m_denySuspend; }
    controls::TImButton* ImButton_ModPIN() const { return m_modPin; }
    controls::TImButton* ImButton_BK() const { return m_backup; }
    controls::TImButton* ImButton_Restore() const { return m_restore; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString ChooseFile(bool forSaving);

    SettingsHost& m_host;
    CardEngine& m_engine;
    DeviceState m_deviceState = DeviceState::NoCard;
    std::function<QString(bool)> m_chooseFile;
    EngineTasks m_tasks;

    QCheckBox* m_enablePin = nullptr;
    QCheckBox* m_denySuspend = nullptr;
    controls::TImButton* m_modPin = nullptr;
    controls::TImButton* m_backup = nullptr;
    controls::TImButton* m_restore = nullptr;
};
