#pragma once

#include "sms/SmsLoader.h"
#include "sms/SmsPage.h"
#include "ui_common/DeviceStateListener.h"
#include "ui_common/MessageRouter.h"

class QLabel;
class SmsArea;
struct SmsRecord;
struct SmsReportRecord;

// The SMS start page of the content panel: the box counters of the PC and the SIM and the
// capacities, the loading of the card's messages as the device comes up, the warning for full
// storages, the delivery reports, and the list's refresh when a message arrives.
class TFrmSmsMain : public SmsPage, public DeviceStateListener, public MessageHandlerOwner {
    Q_OBJECT

public:
    TFrmSmsMain(QWidget* contentPanel, SmsArea& area);

    // Stores the state, runs the loading rule, passes the state to the reader, the composer
    // and the list, then rewrites the counters.
    void DeviceStateChanged(DeviceState state) override;
    void RegisterHandlers(MessageRouter& router) override;

    void RefreshCounters();
    // Tells the user when the SIM or the PC storage is full (each time the area opens).
    void WarnIfFull();
    // A delivery report in a box of its own that stays on top and closes itself.
    void ShowSendReport(const SmsReportRecord& report);
    // The Messages button's extras, once this page is in front: the title and WarnIfFull.
    void OpenFromNavigation();
    // A new message was filed: the list shows it when it shows its box and storage, otherwise
    // the counters are rewritten.
    void MessageArrived(const SmsRecord& record);

    SmsLoader& Loader() { return m_loader; }
    DeviceState State() const { return m_deviceState; }

    QLabel* Label_Inbox = nullptr;
    QLabel* Label_Outbox = nullptr;
    QLabel* Label_Drafts = nullptr;
    QLabel* Label_SimCapacity = nullptr;
    QLabel* Label_PcCapacity = nullptr;

private:
    void CreateControls();

    DeviceState m_deviceState = DeviceState::NoCard;
    SmsLoader m_loader;
};
