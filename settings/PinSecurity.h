#pragma once

#include "engine/AppStates.h"
#include "engine/card/CardEngine.h"
#include "ui_common/BoxKind.h"
#include "ui_common/MsgId.h"

#include <functional>
#include <optional>
#include <string>

class AllConfigRecord;

// What the PIN flows ask of the user: a code through the password dialog, and messages.
class PinQuestions {
public:
    virtual ~PinQuestions() = default;
    // A code typed into the password dialog of mode (with prompt, and the attempts left when
    // known); empty when the dialog was not closed with OK.
    virtual std::string AskCode(MsgId prompt, int mode, std::optional<int> attemptsLeft) = 0;
    virtual void Show(MsgId message, BoxKind kind) = 0;
};

// Owns the security page's PIN rules apart from its widgets: switching the SIM's PIN request
// on or off and changing the PIN, each going through the PUK when the SIM has blocked the PIN.
// Engine calls go through run, which the page points at a call off the UI thread.
class PinSecurity {
public:
    using EngineRun = std::function<int(const std::function<int()>&)>;

    // postDeviceState: posts WM_DEVICE_STATE to the main window (SimBlocked makes it read the
    // SIM again); saveAllConfig: writes allconfig.ran, 0 on success.
    PinSecurity(CardEngine& engine, PinQuestions& questions, AllConfigRecord& config,
                std::function<void(DeviceState)> postDeviceState, std::function<int()> saveAllConfig,
                EngineRun run = {});

    // Apply: the PIN request wanted on or off; returns whether it is on afterwards (the box
    // shows that). Saves the settings when the request is unchanged or was changed.
    bool Apply(bool pinRequestWanted);
    // Change PIN.
    void ChangePin();

private:
    // Asks for the new PIN twice until both agree; empty when either was left empty.
    std::string AskNewPin();
    // The PUK and a new PIN, then the SIM unblocked; true on success. reportEmptyPuk: an empty
    // PUK is reported (Apply) or silent (Change PIN). Every other ending makes the main window
    // read the SIM again.
    bool RecoverWithPuk(bool reportEmptyPuk);
    void SaveSettings();
    std::optional<int> Attempts(SimCode code);
    int Run(const std::function<int()>& call);

    CardEngine& m_engine;
    PinQuestions& m_questions;
    AllConfigRecord& m_config;
    std::function<void(DeviceState)> m_postDeviceState;
    std::function<int()> m_saveAllConfig;
    EngineRun m_run;
};

// The password dialog modes the flows use.
namespace pin_flow {
inline constexpr int kModePin = 1;
inline constexpr int kModePuk = 2;
inline constexpr int kModeConfirmPin = 8;
} // namespace pin_flow
