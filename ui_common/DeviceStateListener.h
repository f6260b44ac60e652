#pragma once

#include "engine/AppStates.h"

// A window that enables or disables its own controls from the device state.
class DeviceStateListener {
public:
    virtual ~DeviceStateListener() = default;
    virtual void DeviceStateChanged(DeviceState state) = 0;
};
