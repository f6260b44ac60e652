#pragma once

#include "devengine/at/ModemText.h"
#include "devengine/at/ParseResult.h"

#include <string>
#include <string_view>
#include <vector>

namespace devengine::at {

// The index range and field lengths of the selected phonebook.
struct PhonebookLimits {
    int firstIndex = 1;
    int lastIndex = 0;
    int numberLength = 0;
    int textLength = 0;

    bool operator==(const PhonebookLimits&) const = default;
};

struct PhonebookEntry {
    int index = 0;
    std::string number;
    int type = 129;
    std::string text;

    bool operator==(const PhonebookEntry&) const = default;
};

// "+CPBR: (<first>-<last>),<nlength>,<tlength>[,...]" of AT+CPBR=?.
ParseResult<PhonebookLimits> parseCpbrTestResponse(std::string_view line);

// One "+CPBR: <index>,<number>,<type>[,<text>[,...]]" line of AT+CPBR=<first>,<last>.
ParseResult<PhonebookEntry> parseCpbrExecResponse(std::string_view line, Charset charset);

// "+CPBS: <storage>[,<used>,<total>]" of AT+CPBS?: the storage name.
ParseResult<std::string> parseCpbsReadResponse(std::string_view line);

// "+CSCS: <name>" of AT+CSCS?: the character set in use.
ParseResult<std::string> parseCscsReadResponse(std::string_view line);

// "+CSCS: (<name>,...)" of AT+CSCS=?: the character sets offered.
ParseResult<std::vector<std::string>> parseCscsTestResponse(std::string_view line);

} // namespace devengine::at
