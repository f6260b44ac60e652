#pragma once

#include "devengine/at/ModemText.h"
#include "devengine/at/ParseResult.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devengine::at {

// A call's state as +CLCC numbers it.
enum class CallStatus { Active = 0, Held = 1, Dialling = 2, Alerting = 3, Incoming = 4, Waiting = 5 };

// One line of AT+CLCC: a call the modem has.
struct CurrentCall {
    int index = 0;            // <id1>, the number +CHLD=1x / 2x take
    bool incoming = false;    // <dir> 1
    int status = 0;           // <stat>; CallStatus for 0..5, other values as the modem sent them
    int mode = 0;             // <mode>: 0 voice
    bool multiparty = false;  // <mpty>
    std::string number;       // UTF-8; empty when withheld or not given
    std::string alpha;        // the phonebook name the modem found, if any

    bool operator==(const CurrentCall&) const = default;
};

// "+CLCC: <id1>,<dir>,<stat>,<mode>,<mpty>[,<number>,<type>[,<alpha>[,<priority>...]]]".
// Lenient: the number and the name may come with or without quotes, either may be missing or
// empty, a garbled <mode> or <mpty> reads as 0, fields after the name are ignored. Only a line
// without a readable <id1>, <dir> or <stat> is refused. Texts are read in the modem's charset.
ParseResult<CurrentCall> parseClccExecLine(std::string_view line, Charset charset);
// Every readable +CLCC line of an answer, in order; other lines are skipped.
std::vector<CurrentCall> parseClccExecResponse(const std::vector<std::string>& lines, Charset charset);

// The caller of "+CLIP: <number>,<type>[,<subaddr>,<satype>[,<alpha>[,<CLI validity>]]]" or
// of "+CCWA: <number>,<type>,<class>[,<alpha>[,<CLI validity>...]]": the number, empty when
// the network withheld it. Refused when the line has no number field at all.
ParseResult<std::string> parseClipUnsolicited(std::string_view line, Charset charset);
ParseResult<std::string> parseCcwaUnsolicited(std::string_view line, Charset charset);

// Whether "+CRING: <type>" announces a voice call ("VOICE", also "VOICE/..." alternating
// types); data and fax calls are not for the call screen.
bool isVoiceCring(std::string_view line);

// The levels "+CLVL: (<min>-<max>)" of AT+CLVL=? allows; a list "(0,1,2,3)" gives its lowest
// and highest value.
struct LevelRange {
    int min = 0;
    int max = 0;
    bool operator==(const LevelRange&) const = default;
};
ParseResult<LevelRange> parseClvlTestResponse(std::string_view line);
// "+CLVL: <level>" of AT+CLVL?.
ParseResult<int> parseClvlReadResponse(std::string_view line);
// "+CMUT: <n>" of AT+CMUT?: true when muted.
ParseResult<bool> parseCmutReadResponse(std::string_view line);

} // namespace devengine::at
