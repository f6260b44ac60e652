/*
 * Turns one AT command's outcome into the engine's MEC status code: the transport outcome first,
 * then the final result line.
 */
#include "devengine/engine/StatusMapping.h"

#include "devengine/devctl.h"

namespace devengine {

int statusOf(const at::AtResponse& response)
{
    using Outcome = at::AtResponse::Outcome;
    using Kind = at::FinalResult::Kind;
    // Checked before the final result, so a timed-out or lost command maps the same whatever the
    // final kind holds.
    if (response.outcome == Outcome::TimedOut)
        return MEC_ERR_TIMEOUT;
    if (response.outcome == Outcome::PortGone)
        return MEC_ERR_NO_CARD;
    switch (response.final.kind) {
    case Kind::Ok:
    // CONNECT counts as success, like OK.
    case Kind::Connect:
        return MEC_OK;
    case Kind::CmeError:
        // +CME ERROR codes: 16 wrong password, 12 PUK needed, 10, 13 and 15 SIM missing, failed or
        // wrong, 14 SIM busy; any other code becomes MEC_ERR_MODEM_ERROR.
        switch (response.final.code) {
        case 16: return MEC_ERR_WRONG_CODE;
        case 12: return MEC_ERR_PUK_REQUIRED;
        case 10:
        case 13:
        case 15: return MEC_ERR_NO_SIM;
        case 14: return MEC_ERR_SIM_BUSY;
        default: return MEC_ERR_MODEM_ERROR;
        }
    case Kind::NoCarrier: return MEC_ERR_NO_CARRIER;
    case Kind::Busy: return MEC_ERR_LINE_BUSY;
    case Kind::NoAnswer: return MEC_ERR_NO_ANSWER;
    case Kind::Error:
    case Kind::CmsError: return MEC_ERR_MODEM_ERROR;
    }
    // Reached only for a kind that the switch does not list.
    return MEC_ERR_MODEM_ERROR;
}

} // namespace devengine
