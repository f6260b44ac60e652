#pragma once

#include <string>

namespace modemsim {

// How the card talks on this port: echo, the form of error results (+CMEE), the character set
// of texts (+CSCS) and whether the vendor unsolicited codes are on (*MDURC).
struct SessionSettings {
    bool echo = true;
    int errorMode = 0;
    std::string charset = "IRA";
    bool vendorReports = false;

    void reset() { *this = SessionSettings(); }
};

} // namespace modemsim
