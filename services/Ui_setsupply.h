#pragma once

#include "ui_common/DeviceStateListener.h"

#include <QWidget>

#include <cstdint>
#include <functional>

// Keeps the card's caller identification (CLIP) in step with the user's saved choice: each
// time the card becomes ready it is told the choice of the main settings record. A page of
// the content panel that no control shows.
class TSet_SS : public QWidget, public DeviceStateListener {
    Q_OBJECT

public:
    // Hands the setting to the card; the result is not used.
    using CallerModeSender = std::function<void(std::int32_t on)>;

    explicit TSet_SS(QWidget* contentPanel, CallerModeSender sender = SendCallerModeInBackground);

    void DeviceStateChanged(DeviceState state) override;

    // The card engine's SetCallerMode on a thread of its own, so the UI thread never waits on the modem.
    static void SendCallerModeInBackground(std::int32_t on);

private:
    CallerModeSender m_sender;
};
