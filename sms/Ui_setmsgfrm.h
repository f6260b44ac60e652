#pragma once

#include "engine/AppStates.h"
#include "sms/SmsSettings.h"
#include "ui_common/DeviceStateListener.h"

#include <QWidget>

#include <functional>

class CardEngine;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace controls {
class TImButton;
}

// The SMS page of the settings area: the message centre, the validity of sent messages,
// delivery reports and where the card stores incoming messages, kept in the main settings
// record and handed to the card on Apply.
class TSet_msgform : public QWidget, public DeviceStateListener {
    Q_OBJECT

public:
    static constexpr int kLeft = 183;
    static constexpr int kTop = 10;
    static constexpr int kWidth = 433;
    static constexpr int kHeight = 300;

    // showTitle puts a text in the main window's title; backToMenu shows the settings menu's
    // first page (Cancel).
    TSet_msgform(QWidget* contentPanel, AllConfigRecord& allConfig, CardEngine& engine,
                 std::function<void(const QString&)> showTitle, std::function<void()> backToMenu);

    void DeviceStateChanged(DeviceState state) override;

    void ApplyButtonClick();
    void CancelButtonClick();

    // What the controls show now.
    SmsSettingsChoice Shown() const;

    QLineEdit* Edit_Centre = nullptr;
    QComboBox* ComboBox_Validity = nullptr;
    QRadioButton* Radio_ReportOn = nullptr;
    QRadioButton* Radio_ReportOff = nullptr;
    QComboBox* ComboBox_SaveLocation = nullptr;
    controls::TImButton* ApplyButton = nullptr;
    controls::TImButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void SetControlsEnabled(bool enabled);
    void ShowChoice(const SmsSettingsChoice& choice);
    void EnableApply();

    SmsSettings m_settings;
    std::function<void(const QString&)> m_showTitle;
    std::function<void()> m_backToMenu;
    DeviceState m_deviceState = DeviceState::NoCard;
    QLabel* m_caption = nullptr;
};
