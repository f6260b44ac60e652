#pragma once

#include "engine/AppStates.h"

#include <QWidget>

#include <array>
#include <optional>

class TSet_netform;
class TSet_securityform;

namespace controls {
class TImButton;
} // namespace controls

// Owns the settings menu: the column of page buttons beside the settings pages. The button of
// the page on show is selected: its caption is bold and it ignores the mouse until another page
// is chosen (the selection lock). Before the security, network or SMS settings page shows, the
// menu sets the enabled state of that page's controls that talk to the device.
class TSetMenuForm : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 628;
    static constexpr int kHeight = 319;

    enum Button { Cfgfile, Netcfg, Safecfg, Msgcfg, Soundcfg, Restorecfg, ButtonCount };

    explicit TSetMenuForm(QWidget* contentPanel);

    // The page each button brings to the front; pages that are not there yet stay empty.
    void SetPage(Button button, QWidget* page);
    void SetNetworkPage(TSet_netform* page);
    void SetSecurityPage(TSet_securityform* page);

    void DeviceStateChanged(DeviceState state) { m_deviceState = state; }
    DeviceState CurrentDeviceState() const { return m_deviceState; }

    // A button's click, also when it is the selected one (the main window and the pages'
    // Cancel buttons run the profile button's click directly).
    void ButtonClick(Button button);
    void CfgfileButtonClick() { ButtonClick(Cfgfile); }
    // The main window's Settings button, after it brought the menu to the front.
    void OpenFromNavigation();

    Button Selected() const { return m_selected; }
    bool HasSelection() const { return m_hasSelection; }
    controls::TImButton* MenuButton(Button button) const { return m_buttons[button]; }
    QWidget* Page(Button button) const { return m_pages[button]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Select(Button button);
    void BringToFront(QWidget* page);
    void PrepareDevicePage(Button button);
    // The device controls of a page: off while a data connection is not idle, on when the
    // device is ready, else as the page left them.
    std::optional<bool> DeviceControlsEnabled() const;

    std::array<controls::TImButton*, ButtonCount> m_buttons{};
    std::array<QWidget*, ButtonCount> m_pages{};
    TSet_netform* m_network = nullptr;
    TSet_securityform* m_security = nullptr;
    Button m_selected = Cfgfile;
    bool m_hasSelection = false;
    DeviceState m_deviceState = DeviceState::NoCard;
};
