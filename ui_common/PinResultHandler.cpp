/*
 * Turns the PIN and PUK dialogs' answers into an action for the main window, calling the SIM
 * through the injected SetPinCall only when a code was entered. The status is masked to its low 16
 * bits and mapped to a message number. An answer value the dialogs don't send returns an action
 * with handled false and nothing else set.
 */
#include "ui_common/PinResultHandler.h"

#include <QByteArray>

namespace {

constexpr int kWrongCode = 7305;
constexpr int kPukRequired = 7306;

} // namespace

PinResultHandler::PinResultHandler(SetPinCall setPin)
    : m_setPin(std::move(setPin))
{
}

int PinResultHandler::SetPin(const QString& pinOrPuk, const QString& newPin) const
{
    const QByteArray code = pinOrPuk.toUtf8();
    const QByteArray replacement = newPin.toUtf8();
    // The byte arrays outlive the call, so the pointers passed stay valid while it runs.
    return m_setPin(code.constData(), replacement.constData()) & 0xFFFF;
}

PinResultAction PinResultHandler::OnPinResult(WPARAM answer, const QString& pin) const
{
    PinResultAction action;
    if (answer == kPinEntered) {
        const int status = SetPin(pin, QString());
        // Status 0 shows 1023, kPukRequired shows 1034, and any other status shows 1025.
        action.message = status == 0 ? 1023_msg : status == kPukRequired ? 1034_msg : 1025_msg;
        // The SIM's PIN state decides what comes next, also after a wrong PIN.
        action.nextDeviceState = DeviceState::Online;
    } else if (answer == kPinCancelled) {
        // Cancelling also re-enables the main window, because both branches fall through to the
        // flags below.
        action.nextDeviceState = DeviceState::SimBlocked;
    } else {
        return action;
    }
    action.handled = true;
    action.enableMainWindow = true;
    return action;
}

PinResultAction PinResultHandler::OnPukResult(WPARAM answer, const QString& puk, const NewPinPrompt& askNewPin) const
{
    PinResultAction action;
    if (answer == kPukEntered) {
        const std::optional<QString> newPin = askNewPin();
        if (newPin) {
            const int status = SetPin(puk, *newPin);
            // Status 0 sets no message, and the device goes online whatever the status.
            if (status == kWrongCode)
                action.message = 1026_msg;
            else if (status == kPukRequired)
                action.message = 1054_msg;
            else if (status != 0)
                action.message = 3168_msg;
            action.nextDeviceState = DeviceState::Online;
        } else {
            // Closing the new-PIN prompt without an entry counts as cancelling the PUK.
            action.nextDeviceState = DeviceState::SimBlocked;
        }
    } else if (answer == kPukCancelled) {
        action.nextDeviceState = DeviceState::SimBlocked;
    } else {
        return action;
    }
    // enableMainWindow stays false for every PUK answer.
    action.handled = true;
    return action;
}
