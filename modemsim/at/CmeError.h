#pragma once

namespace modemsim {

// Mobile equipment error codes of +CME ERROR.
enum class CmeError {
    PhoneFailure = 0,
    NotAllowed = 3,
    NotSupported = 4,
    SimNotInserted = 10,
    SimPinRequired = 11,
    SimPukRequired = 12,
    SimFailure = 13,
    SimBusy = 14,
    SimWrong = 15,
    IncorrectPassword = 16,
    MemoryFull = 20,
    InvalidIndex = 21,
    NotFound = 22,
    TextTooLong = 24,
    InvalidText = 25,
    DialStringTooLong = 26,
    InvalidDialString = 27,
    NoNetworkService = 30,
    NetworkTimeout = 31,
    EmergencyCallsOnly = 32,
    IncorrectParameters = 50,
    Unknown = 100,
};

// The verbose text of a code, as +CMEE=2 shows it.
const char* cmeErrorText(CmeError error);

} // namespace modemsim
