#pragma once

#include "devengine/at/ParseResult.h"

#include <string>
#include <string_view>

namespace devengine::at {

// What the SIM waits for, from +CPIN.
enum class PinState { Ready, PinRequired, PukRequired, Pin2Required, Puk2Required, OtherLock };

// "+CPIN: <code>" of AT+CPIN?
ParseResult<PinState> parseCpinReadResponse(std::string_view line);

// "+CLCK: <status>[,<class>]" of AT+CLCK="SC",2: true when the lock is on.
ParseResult<bool> parseClckWriteResponse(std::string_view line);

// One line of AT+CPINR (27.007): the attempts left for a code.
struct PinRetries {
    std::string code;  // "SIM PIN", "SIM PUK", ...
    int retries = 0;
};

// "+CPINR: <code>,<retries>[,<default_retries>]" of AT+CPINR=<sel_code> or AT+CPINR.
ParseResult<PinRetries> parseCpinrLine(std::string_view line);

} // namespace devengine::at
