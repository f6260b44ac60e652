/*
 * Maps each mobile equipment error code to its verbose text. The switch has one case per
 * enumerator and returns string literals, so the returned pointer stays valid for the whole
 * program.
 */
#include "modemsim/at/CmeError.h"

namespace modemsim {

const char* cmeErrorText(CmeError error)
{
    switch (error) {
    case CmeError::PhoneFailure: return "phone failure";
    case CmeError::NotAllowed: return "operation not allowed";
    case CmeError::NotSupported: return "operation not supported";
    case CmeError::SimNotInserted: return "SIM not inserted";
    case CmeError::SimPinRequired: return "SIM PIN required";
    case CmeError::SimPukRequired: return "SIM PUK required";
    case CmeError::SimFailure: return "SIM failure";
    case CmeError::SimBusy: return "SIM busy";
    case CmeError::SimWrong: return "SIM wrong";
    case CmeError::IncorrectPassword: return "incorrect password";
    case CmeError::MemoryFull: return "memory full";
    case CmeError::InvalidIndex: return "invalid index";
    case CmeError::NotFound: return "not found";
    case CmeError::TextTooLong: return "text string too long";
    case CmeError::InvalidText: return "invalid characters in text string";
    case CmeError::DialStringTooLong: return "dial string too long";
    case CmeError::InvalidDialString: return "invalid characters in dial string";
    case CmeError::NoNetworkService: return "no network service";
    case CmeError::NetworkTimeout: return "network timeout";
    case CmeError::EmergencyCallsOnly: return "network not allowed - emergency calls only";
    case CmeError::IncorrectParameters: return "incorrect parameters";
    case CmeError::Unknown: return "unknown";
    }
    // Reached only by a value that names no enumerator, such as a number cast to CmeError, which
    // then reads the same as Unknown.
    return "unknown";
}

} // namespace modemsim
