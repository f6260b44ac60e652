#pragma once

namespace modemsim {

// How the card reports on this port: echo and the form of error results (+CMEE).
struct SessionSettings {
    bool echo = true;
    int errorMode = 0;

    void reset() { *this = SessionSettings(); }
};

} // namespace modemsim
