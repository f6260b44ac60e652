#pragma once

#include "engine/AppStates.h"
#include "platform/WindowMessages.h"
#include "ui_common/MsgId.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// What the main window does with one answer of the start-up PIN or PUK dialog.
struct PinResultAction {
    // False for an answer value the dialogs never send: then nothing at all is done.
    bool handled = false;
    // Enable the main window again (it was disabled while the PIN dialog was up).
    bool enableMainWindow = false;
    // Text to show in the single-button message box of kind BoxKind::Error.
    std::optional<MsgId> message;
    // Device state to post to the main window with WM_DEVICE_STATE.
    std::optional<DeviceState> nextDeviceState;
};

// Owns the main window's rules for WM_PIN_RESULT and WM_PUK_RESULT: which SIM call to make with
// the dialogs' entries, which text to show for its status, and which device state follows.
// The caller frees the dialogs whenever the action is handled.
class PinResultHandler {
public:
    // MEC_SetPin: a PIN with an empty new PIN, or a PUK with the new PIN; a status whose low
    // 16 bits are 0 on success.
    using SetPinCall = std::function<int(const char* pinOrPuk, const char* newPin)>;
    // Shows the new-PIN dialog modally: its first entry when it closed with OK, else nothing.
    using NewPinPrompt = std::function<std::optional<QString>()>;

    // The answers the dialogs post.
    static constexpr WPARAM kPinEntered = 100;
    static constexpr WPARAM kPinCancelled = 102;
    static constexpr WPARAM kPukEntered = 104;
    static constexpr WPARAM kPukCancelled = 106;

    explicit PinResultHandler(SetPinCall setPin);

    // WM_PIN_RESULT; pin is the PIN dialog's first entry.
    PinResultAction OnPinResult(WPARAM answer, const QString& pin) const;
    // WM_PUK_RESULT; puk is the PUK dialog's first entry. askNewPin runs only for an entered PUK.
    PinResultAction OnPukResult(WPARAM answer, const QString& puk, const NewPinPrompt& askNewPin) const;

private:
    int SetPin(const QString& pinOrPuk, const QString& newPin) const;

    SetPinCall m_setPin;
};
