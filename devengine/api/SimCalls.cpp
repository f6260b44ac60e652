// SIM and PIN: state, entry, PIN request on/off, PIN change, SIM readiness.
#include "devengine/api/CallGuard.h"
#include "devengine/at/SimParsers.h"
#include "devengine/at/VendorParsers.h"
#include "devengine/engine/TextBounds.h"

#include <string>

using devengine::Engine;
using devengine::Reply;

namespace {

// Handles SIM codes over AT. It reads the +CPIN state, enters a PIN or a PUK with a new PIN, turns
// the PIN request on or off with +CLCK, changes the PIN with +CPWD, checks SIM readiness and reads
// remaining attempts with +CPINR. isSimCode checks each code before anything is sent: PINs of
// kPinMin to kPinMax and PUKs of exactly kPukLength. PIN entry, enabling and changing pass their
// status through afterWrongCode, which reports MEC_ERR_PUK_REQUIRED when a wrong code has locked
// the SIM. Commands that check a code get a 20 s limit.
constexpr std::size_t kPinMin = 4;
constexpr std::size_t kPinMax = 8;
constexpr std::size_t kPukLength = 8;

// Each caller passes either a code already checked by isSimCode or a fixed name.
std::string quoted(const char* code)
{
    return std::string("\"") + code + "\"";
}

// A wrong code may have used up the last attempt: then the SIM now wants its PUK.
int afterWrongCode(Engine& e, int status)
{
    // Any status other than MEC_ERR_WRONG_CODE passes through unchanged.
    if (status != MEC_ERR_WRONG_CODE)
        return status;
    Reply cpin = e.send("AT+CPIN?", "+CPIN:");
    // If +CPIN? fails or does not parse, the original wrong-code status is kept.
    if (const std::string* line = cpin.status == MEC_OK ? cpin.line("+CPIN:") : nullptr) {
        auto state = devengine::at::parseCpinReadResponse(*line);
        if (state && *state == devengine::at::PinState::PukRequired)
            return MEC_ERR_PUK_REQUIRED;
    }
    return status;
}

} // namespace

extern "C" {

int MEC_GetPinState(uint8_t* state)
{
    if (!state)
        return MEC_ERR_BAD_ARGUMENT;
    *state = 0;
    return devengine::withEngine([state](Engine& e) {
        Reply reply = e.send("AT+CPIN?", "+CPIN:");
        if (reply.status != MEC_OK)
            return reply.status;
        const std::string* line = reply.line("+CPIN:");
        if (!line)
            return int(MEC_ERR_BAD_RESPONSE);
        auto pin = devengine::at::parseCpinReadResponse(*line);
        if (!pin)
            return int(MEC_ERR_BAD_RESPONSE);
        using devengine::at::PinState;
        // PIN required maps to 1 and PUK required to 2. Another lock is reported as
        // MEC_ERR_NO_SIM, and every other state as 0.
        switch (*pin) {
        case PinState::PinRequired: *state = 1; break;
        case PinState::PukRequired: *state = 2; break;
        case PinState::OtherLock: return int(MEC_ERR_NO_SIM);
        default: *state = 0; break;
        }
        return int(MEC_OK);
    });
}

int MEC_SetPin(const char* pinOrPuk, const char* newPin)
{
    // A non-empty newPin means PUK entry: pinOrPuk must then be exactly 8 long and newPin a valid
    // PIN. For example ("12345678","1234") sends AT+CPIN="12345678","1234".
    bool withPuk = newPin && *newPin;
    if (withPuk ? !(devengine::isSimCode(pinOrPuk, kPukLength, kPukLength)
                    && devengine::isSimCode(newPin, kPinMin, kPinMax))
                : !devengine::isSimCode(pinOrPuk, kPinMin, kPinMax))
        return MEC_ERR_BAD_ARGUMENT;
    std::string command = "AT+CPIN=" + quoted(pinOrPuk);
    if (withPuk)
        command += "," + quoted(newPin);
    return devengine::withEngine([&](Engine& e) {
        int status = e.send(command, {}, std::chrono::seconds(20)).status;
        // After a PUK entry the state is not asked again, so the modem's status is returned as it
        // came.
        return withPuk ? status : afterWrongCode(e, status);
    });
}

int MEC_IfPinEnable(uint8_t* enabled)
{
    if (!enabled)
        return MEC_ERR_BAD_ARGUMENT;
    *enabled = 0;
    return devengine::withEngine([enabled](Engine& e) {
        // Mode 2 of +CLCK queries the facility's state without changing it.
        Reply reply = e.send("AT+CLCK=\"SC\",2", "+CLCK:", std::chrono::seconds(10));
        if (reply.status != MEC_OK)
            return reply.status;
        const std::string* line = reply.line("+CLCK:");
        auto on = line ? devengine::at::parseClckWriteResponse(*line)
                       : devengine::at::ParseResult<bool>::failure("no +CLCK: line");
        if (!on)
            return int(MEC_ERR_BAD_RESPONSE);
        *enabled = *on ? 1 : 0;
        return int(MEC_OK);
    });
}

int MEC_SetPinEnable(uint8_t enable, const char* pin)
{
    // The PIN is needed both to turn the request on and to turn it off.
    if (!devengine::isSimCode(pin, kPinMin, kPinMax))
        return MEC_ERR_BAD_ARGUMENT;
    std::string command =
        std::string("AT+CLCK=\"SC\",") + (enable ? "1" : "0") + "," + quoted(pin);
    return devengine::withEngine([&](Engine& e) {
        return afterWrongCode(e, e.send(command, {}, std::chrono::seconds(20)).status);
    });
}

int MEC_ChangePinPasswd(const char* oldPin, const char* newPin)
{
    if (!devengine::isSimCode(oldPin, kPinMin, kPinMax)
        || !devengine::isSimCode(newPin, kPinMin, kPinMax))
        return MEC_ERR_BAD_ARGUMENT;
    std::string command = "AT+CPWD=\"SC\"," + quoted(oldPin) + "," + quoted(newPin);
    return devengine::withEngine([&](Engine& e) {
        return afterWrongCode(e, e.send(command, {}, std::chrono::seconds(20)).status);
    });
}

int MEC_TestSimState(uint8_t* ready)
{
    if (!ready)
        return MEC_ERR_BAD_ARGUMENT;
    *ready = 0;
    return devengine::withEngine([ready](Engine& e) {
        // The vendor query decides when it answers OK. A modem error falls back to the standard
        // check, and any other failure is returned as it is.
        Reply reply = e.send("AT*MDSIMREADY?", "*MDSIMREADY:");
        bool isReady = false;
        if (reply.status == MEC_OK) {
            const std::string* line = reply.line("*MDSIMREADY:");
            auto flag = line ? devengine::at::parseMdSimReadyReadResponse(*line)
                             : devengine::at::ParseResult<bool>::failure("no line");
            if (!flag)
                return int(MEC_ERR_BAD_RESPONSE);
            isReady = *flag;
        } else if (reply.status == MEC_ERR_MODEM_ERROR) {
            isReady = e.simReadyByStandard();  // a modem without the command
        } else {
            return reply.status;
        }
        // A SIM that is not ready yet gives MEC_ERR_SIM_BUSY, with ready left at 0.
        if (!isReady)
            return int(MEC_ERR_SIM_BUSY);
        *ready = 1;
        return int(MEC_OK);
    });
}

int MEC_GetPinRetries(uint8_t code, int32_t* retries)
{
    if (!retries)
        return MEC_ERR_BAD_ARGUMENT;
    *retries = -1;
    // Code 1 asks for "SIM PIN" and code 2 for "SIM PUK". retries keeps -1 whenever no count is
    // found, including for a bad code.
    if (code != 1 && code != 2)
        return MEC_ERR_BAD_ARGUMENT;
    const std::string wanted = code == 1 ? "SIM PIN" : "SIM PUK";
    return devengine::withEngine([&](Engine& e) {
        Reply reply = e.send("AT+CPINR=" + quoted(wanted.c_str()), "+CPINR:");
        if (reply.status != MEC_OK)
            return reply.status;
        // Some modems list every code whatever was asked: take the line of the one wanted.
        for (const std::string& line : reply.response.lines) {
            auto left = devengine::at::parseCpinrLine(line);
            // If no line names the wanted code, the call returns a bad response even though +CPINR
            // answered OK.
            if (left && left->code == wanted) {
                *retries = left->retries;
                return int(MEC_OK);
            }
        }
        return int(MEC_ERR_BAD_RESPONSE);
    });
}

} // extern "C"
