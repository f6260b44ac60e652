#pragma once

#include "devengine/at/ParseResult.h"

#include <string>
#include <string_view>

namespace devengine::at {

// "*MDSUPPLY: <level>" of AT*MDSUPPLY? (also sent unsolicited).
ParseResult<int> parseMdSupplyReadResponse(std::string_view line);

// "*MDSIMREADY: <0|1>" of AT*MDSIMREADY?.
ParseResult<bool> parseMdSimReadyReadResponse(std::string_view line);

// "*MDNETMODE: <5|2|1>" of AT*MDNETMODE?.
ParseResult<int> parseMdNetModeReadResponse(std::string_view line);

// "*MDNUMCHARS: "<characters>"" of AT*MDNUMCHARS?: printable, at most 31 characters.
ParseResult<std::string> parseMdNumCharsReadResponse(std::string_view line);

// "*MDRADIO: <0|1>", unsolicited: true when the radio is on.
ParseResult<bool> parseMdRadioUnsolicited(std::string_view line);

} // namespace devengine::at
