#pragma once

// A window that enables or disables its own controls from the device state (1 to 12).
class DeviceStateListener {
public:
    virtual ~DeviceStateListener() = default;
    virtual void DeviceStateChanged(int state) = 0;
};
