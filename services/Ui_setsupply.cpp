/*
 * Each time the device becomes ready, tells the card the saved caller identification choice
 * through the sender given at construction; the default sender posts the call to the card worker
 * thread.
 */
#include "services/Ui_setsupply.h"

#include "engine/card/CardEngine.h"
#include "engine/card/CardWorker.h"
#include "engine/settings/Settings.h"

TSet_SS::TSet_SS(QWidget* contentPanel, CallerModeSender sender) : QWidget(contentPanel), m_sender(std::move(sender))
{
    setObjectName(QStringLiteral("TSet_SS"));
}

void TSet_SS::DeviceStateChanged(DeviceState state)
{
    if (state == DeviceState::Ready)
        m_sender(AllConfig().callerIdentification() ? 1 : 0);
}

void TSet_SS::SendCallerModeInBackground(std::int32_t on)
{
    CardWorker::Instance().Post([on] { RealCardEngine().SetCallerMode(on != 0); });
}
