#pragma once

#include "engine/AppStates.h"
#include "settings/TSettingsPage.h"
#include "sound/SoundChoices.h"
#include "sound/StartupOptions.h"

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class SettingsHost;
class TSetDownloadForm;

namespace controls {
class TImButton;
} // namespace controls

// Owns the sound page: the four alert sounds (choose a file, play it, go back to the factory
// sound), whether the program starts when the user logs in, and the two hidden start-up options
// (automatic connection, update check), which it reads when shown and writes when applied.
class TSet_soundform : public TSettingsPage {
    Q_OBJECT

public:
    TSet_soundform(QWidget* contentPanel, SettingsHost& host, StartupOptions options, TSetDownloadForm* launcher);

    // The update launcher that Apply starts and stops (created after this page).
    void SetLauncher(TSetDownloadForm* launcher) { m_launcher = launcher; }
    // The file the file dialog chooses; tests answer it themselves.
    void SetFileChooser(std::function<QString(AlertSound)> chooser) { m_chooseFile = std::move(chooser); }

    void ApplyButtonClick();
    void ChooseClick(AlertSound sound);
    void PlayClick(AlertSound sound);
    void DefaultClick(AlertSound sound);

    QCheckBox* chkLaunchAutoWindows() const { return m_launch; }
    QCheckBox* chkAutoConnectInternet() const { return m_autoConnect; }
    QCheckBox* chkAutoCheckUpdate() const { return m_autoUpdate; }
    QLabel* SoundFileLabel(AlertSound sound) const { return m_rows[Index(sound)].file; }
    const SoundChoices& Choices() const { return m_choices; }

    // The WM_CALL_STATE and WM_DATA_STATE notices change nothing here.
    void OnCallState(CallState) {}
    void OnDataState(ConnectionState) {}

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Row {
        QLabel* file = nullptr;
        controls::TImButton* play = nullptr;
        controls::TImButton* choose = nullptr;
        controls::TImButton* reset = nullptr;
    };
    static std::size_t Index(AlertSound sound) { return static_cast<std::size_t>(sound); }
    void ShowSound(AlertSound sound);
    QString ChooseFile(AlertSound sound);
    void Changed();

    SettingsHost& m_host;
    StartupOptions m_options;
    TSetDownloadForm* m_launcher;
    SoundChoices m_choices;
    std::function<QString(AlertSound)> m_chooseFile;
    std::array<Row, static_cast<std::size_t>(AlertSound::Count)> m_rows{};
    QCheckBox* m_launch = nullptr;
    QCheckBox* m_autoConnect = nullptr;
    QCheckBox* m_autoUpdate = nullptr;
};
