#pragma once

#include <string>

namespace modemsim {

// How the card talks on this port: echo, the form of error results (+CMEE), the character set
// of texts (+CSCS), whether the vendor unsolicited codes are on (*MDURC) and how new
// messages are indicated (+CNMI).
struct SessionSettings {
    bool echo = true;
    int errorMode = 0;
    std::string charset = "IRA";
    bool vendorReports = false;
    // +CNMI: how new messages (<mt>: 0 stored silently, 1 stored and announced with +CMTI,
    // 2 routed with +CMT) and delivery reports (<ds>: 0 none, 1 +CDS) reach the host.
    int newMessageMode = 0;
    int reportMode = 0;
    // Call reports: the caller's number after each ring (+CLIP), rings as +CRING (+CRC), and
    // waiting calls announced with +CCWA.
    bool callerIdReports = false;
    bool extendedRing = false;
    bool waitingReports = false;

    void reset() { *this = SessionSettings(); }
};

} // namespace modemsim
