#pragma once

#include "ui_common/DeviceStateListener.h"
#include "ui_common/MessageRouter.h"

#include <QWidget>

struct SmsReportRecord;

// The SMS start page of the content panel. So far it follows the device state and shows the
// delivery reports of sent messages.
class TFrmSmsMain : public QWidget, public DeviceStateListener, public MessageHandlerOwner {
    Q_OBJECT

public:
    explicit TFrmSmsMain(QWidget* contentPanel);

    void DeviceStateChanged(DeviceState state) override { m_deviceState = state; }
    void RegisterHandlers(MessageRouter& router) override;

    // A delivery report in a box of its own that stays on top and closes itself.
    void ShowSendReport(const SmsReportRecord& report);

private:
    DeviceState m_deviceState = DeviceState::NoCard;
};
