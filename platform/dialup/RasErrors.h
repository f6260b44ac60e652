#pragma once

namespace platform::dialup {

// The dial-up error codes, numbered as the remote access service numbers them, so that every
// caller and the language pack name one failure by one number.
enum RasError : int {
    RasOk = 0,
    RasPppdNotStarted = 2,        // pppd missing or not executable
    RasAccessDenied = 5,          // pppd may not be run by this user
    RasInvalidHandle = 6,         // no such connection
    RasOptionsRefused = 87,       // pppd refused an option
    RasInvalidName = 123,         // the profile cannot name a connection
    RasAlreadyExists = 183,       // the connection's files are there
    RasNotConnected = 619,        // the modem did not connect
    RasConnectionClosed = 628,    // the link went down
    RasUserEnded = 631,           // ended on request
    RasPortInUse = 633,           // the data port is locked by another program
    RasUnknown = 635,
    RasAuthenticationFailed = 691,
    RasNoPppSupport = 720,        // the kernel has no PPP
    RasNegotiationFailed = 734,
    RasPortNotOpened = 797,       // the data port cannot be opened
};

// pppd's exit status as a dial-up error code.
RasError RasErrorOfPppdExit(int exitStatus);

} // namespace platform::dialup
