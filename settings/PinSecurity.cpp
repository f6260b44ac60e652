/*
 * Runs the PIN request switch and the PIN change as dialogs over the card engine, passing every
 * engine call through the run hook when one is set. Engine statuses are judged on their low 16
 * bits: zero means success, and the wrong-code and PUK-required codes branch to their own messages
 * or to PUK recovery. Recovery asks for the PUK and a confirmed new PIN, and each way it fails
 * posts SimBlocked. Apply saves the settings only when the request ends unchanged or changed, not
 * after a failure.
 */
#include "settings/PinSecurity.h"

#include "engine/settings/AllConfigRecord.h"

using namespace pin_flow;

namespace {

// The engine's answers that the flows single out.
constexpr int kWrongCode = 7305;
constexpr int kPukRequired = 7306;
constexpr BoxKind kKindInfo = BoxKind::Information;
constexpr BoxKind kKindWarning = BoxKind::Error;
constexpr BoxKind kKindStop = BoxKind::RetryCancel;

bool Failed(int status)
{
    // Only the low 16 bits count, so a status with bits set only above them is success.
    return (status & 0xFFFF) != 0;
}

int Code(int status)
{
    return status & 0xFFFF;
}

} // namespace

PinSecurity::PinSecurity(CardEngine& engine, PinQuestions& questions, AllConfigRecord& config,
                         std::function<void(DeviceState)> postDeviceState, std::function<int()> saveAllConfig,
                         EngineRun run)
    : m_engine(engine)
    , m_questions(questions)
    , m_config(config)
    , m_postDeviceState(std::move(postDeviceState))
    , m_saveAllConfig(std::move(saveAllConfig))
    , m_run(std::move(run))
{
}

int PinSecurity::Run(const std::function<int()>& call)
{
    // Without a hook, the call runs inline on the calling thread.
    return m_run ? m_run(call) : call();
}

std::optional<int> PinSecurity::Attempts(SimCode code)
{
    std::optional<int> left;
    // The retry count is read through Run as well, and the lambda's 0 result is discarded.
    Run([&] {
        left = m_engine.PinRetries(code);
        return 0;
    });
    return left;
}

bool PinSecurity::Apply(bool pinRequestWanted)
{
    const bool current = m_config.pinRequestEnabled() == 1;
    // An unchanged request asks for no PIN, but it still saves and reports how the save went.
    if (pinRequestWanted == current) {
        SaveSettings();
        return current;
    }
    const std::string pin = m_questions.AskCode(3088_msg, kModeConfirmPin, Attempts(SimCode::Pin));
    // An empty PIN means the dialog was not closed with OK; the message depends on which change
    // was dropped.
    if (pin.empty()) {
        m_questions.Show(pinRequestWanted ? 3087_msg : 3096_msg, kKindWarning);
        return current;
    }
    const int status = Run([&] { return m_engine.SetPinEnable(pinRequestWanted, pin); });
    if (!Failed(status)) {
        m_config.setPinRequestEnabled(pinRequestWanted ? 1 : 0);
        SaveSettings();
        return pinRequestWanted;
    }
    switch (Code(status)) {
    case kWrongCode:
        m_questions.Show(1025_msg, kKindStop);
        return current;
    case kPukRequired:
        // If recovery fails, the request stays as it was; RecoverWithPuk has already posted
        // SimBlocked.
        if (!RecoverWithPuk(true))
            return current;
        // The SIM unblocked with a new PIN asks for it again: the request is on.
        m_config.setPinRequestEnabled(1);
        SaveSettings();
        return true;
    default:
        m_questions.Show(3103_msg, kKindWarning);
        return current;
    }
}

void PinSecurity::ChangePin()
{
    std::uint8_t pinState = 0;
    if (Failed(Run([&] { return m_engine.GetPinState(pinState); }))) {
        m_questions.Show(3103_msg, kKindWarning);
        return;
    }
    // State 1 ends silently, and state 2 goes straight to PUK recovery without reporting an empty
    // PUK; any other value continues to the change.
    if (pinState == 1)
        return;
    if (pinState == 2) {
        RecoverWithPuk(false);
        return;
    }
    std::uint8_t enabled = 0;
    // A failed read of the request flag ends without any message.
    if (Failed(Run([&] { return m_engine.IfPinEnable(enabled); })))
        return;
    // The PIN is changed only while the request is on; otherwise message 3118 is shown.
    if (enabled == 0) {
        m_questions.Show(3118_msg, kKindStop);
        return;
    }
    const std::string current = m_questions.AskCode(3088_msg, kModePin, Attempts(SimCode::Pin));
    if (current.empty()) {
        m_questions.Show(3089_msg, kKindWarning);
        return;
    }
    const std::string newPin = AskNewPin();
    if (newPin.empty())
        return;
    const int status = Run([&] { return m_engine.ChangePinPasswd(current, newPin); });
    if (!Failed(status)) {
        m_questions.Show(3102_msg, kKindWarning);
        return;
    }
    switch (Code(status)) {
    case kWrongCode:
        m_questions.Show(3100_msg, kKindWarning);
        return;
    case kPukRequired:
        // The rejection is shown before recovery starts, so it comes ahead of the PUK prompt.
        m_questions.Show(3100_msg, kKindWarning);
        RecoverWithPuk(false);
        return;
    default:
        m_questions.Show(3103_msg, kKindWarning);
        return;
    }
}

std::string PinSecurity::AskNewPin()
{
    // Repeats until both entries match: 1234 then 1243 shows message 3092 and asks for both again,
    // and leaving either entry empty ends with an empty result.
    for (;;) {
        const std::string first = m_questions.AskCode(3090_msg, kModePin, std::nullopt);
        if (first.empty()) {
            m_questions.Show(3094_msg, kKindInfo);
            return {};
        }
        const std::string second = m_questions.AskCode(3091_msg, kModePin, std::nullopt);
        if (second.empty()) {
            m_questions.Show(3094_msg, kKindInfo);
            return {};
        }
        if (first == second)
            return first;
        m_questions.Show(3092_msg, kKindInfo);
    }
}

bool PinSecurity::RecoverWithPuk(bool reportEmptyPuk)
{
    const std::string puk = m_questions.AskCode(3097_msg, kModePuk, Attempts(SimCode::Puk));
    if (puk.empty()) {
        if (reportEmptyPuk)
            m_questions.Show(3098_msg, kKindInfo);
        m_postDeviceState(DeviceState::SimBlocked);
        return false;
    }
    const std::string newPin = AskNewPin();
    if (newPin.empty()) {
        m_postDeviceState(DeviceState::SimBlocked);
        return false;
    }
    const int status = Run([&] { return m_engine.SetPin(puk.c_str(), newPin.c_str()); });
    if (!Failed(status)) {
        m_questions.Show(3104_msg, kKindWarning);
        return true;
    }
    // Only a wrong PUK gets message 3105; any other failure shares 3103.
    m_questions.Show(Code(status) == kWrongCode ? 3105_msg : 3103_msg, kKindWarning);
    m_postDeviceState(DeviceState::SimBlocked);
    return false;
}

void PinSecurity::SaveSettings()
{
    // saveAllConfig returns 0 on success, which gives message 1023; any other value gives 3018.
    if (m_saveAllConfig() == 0)
        m_questions.Show(1023_msg, kKindInfo);
    else
        m_questions.Show(3018_msg, kKindWarning);
}
