/*
 * Forwards each SettingsHost call to the TMainform given at construction. The host keeps only a
 * reference, so the main window has to outlive it.
 */
#include "app/pages/MainSettingsHost.h"

#include "app/Ui_mainfrm.h"
#include "app/sound/AlertSoundPlayer.h"
#include "controls/TImButton.h"

QWidget* MainSettingsHost::MainWindow()
{
    return &m_mainform;
}

void MainSettingsHost::RefreshTitle()
{
    m_mainform.RefreshTitle();
}

void MainSettingsHost::PostDeviceState(DeviceState state)
{
    m_mainform.PostDeviceState(state);
}

void MainSettingsHost::EnablePowerMenus()
{
    m_mainform.EnablePowerMenus();
}

void MainSettingsHost::DisablePowerMenus()
{
    m_mainform.DisablePowerMenus();
}

void MainSettingsHost::SetSettingsEntryEnabled(bool enabled)
{
    // Only the Settings page button is enabled or disabled here.
    m_mainform.PageButton(TMainform::Settings)->setEnabled(enabled);
}

void MainSettingsHost::PreviewSound(const QString& path)
{
    // Previews play as the Sms kind of alert sound, and StopPreview stops whatever alert sound is
    // playing.
    m_mainform.AlertSounds().PlayAlertSound(path, AlertSoundPlayer::Sms);
}

void MainSettingsHost::StopPreview()
{
    m_mainform.AlertSounds().StopAlertSound();
}
