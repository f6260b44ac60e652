#pragma once

#include "ui_common/DeviceStateListener.h"

#include <QWidget>

// Stands in for a window whose work comes later: an empty, transparent page of the content
// panel named after the window's class, which follows the device state and does nothing else.
class TPlaceholderPage : public QWidget, public DeviceStateListener {
    Q_OBJECT

public:
    TPlaceholderPage(const QString& windowClass, QWidget* contentPanel);

    void DeviceStateChanged(DeviceState state) override { m_deviceState = state; }
    DeviceState CurrentDeviceState() const { return m_deviceState; }

private:
    DeviceState m_deviceState = DeviceState::NoCard;
};
