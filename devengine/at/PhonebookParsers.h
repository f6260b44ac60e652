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

// Slots in the selected phonebook (0 when it holds none).
inline int phonebookCapacity(const PhonebookLimits& limits)
{
    return limits.lastIndex >= limits.firstIndex ? limits.lastIndex - limits.firstIndex + 1 : 0;
}

// "+CPBR: (<first>-<last>),<nlength>,<tlength>[,...]" of AT+CPBR=?. Read leniently: the range
// with or without parentheses, lengths in parentheses, spaces, extra fields. An empty range
// ("()", "(0)", "(1-0)") is a phonebook of no slots.
ParseResult<PhonebookLimits> parseCpbrTestResponse(std::string_view line);

// One "+CPBR: <index>,<number>,<type>[,<text>[,...]]" line of AT+CPBR=<first>,<last>.
ParseResult<PhonebookEntry> parseCpbrExecResponse(std::string_view line, Charset charset);

// A contact line of AT+CPBR=<first>,<last>, read leniently so that nothing readable is lost:
// the type may be missing (129), the text may be missing or cut off, extra fields are
// ignored. Under UCS2 the number and text are decoded from hex when they read as such; a
// number that does not read as a dial string is kept as it came (without control bytes), a
// text that is not UTF-8 is taken as Latin-1. A number of type 145 gets its "+".
ParseResult<PhonebookEntry> parseCpbrContactLine(std::string_view line, Charset charset);

// A "+CPBF: <index>,<number>,<type>,<text>" line of AT+CPBF="<text>", read as a contact line.
ParseResult<PhonebookEntry> parseCpbfWriteResponse(std::string_view line, Charset charset);

// "+CPBS: <storage>[,<used>,<total>]" of AT+CPBS?: the storage name.
ParseResult<std::string> parseCpbsReadResponse(std::string_view line);

// The same line with its counts; used and total are -1 when the modem leaves them out.
struct PhonebookStorage {
    std::string name;
    int used = -1;
    int total = -1;

    bool operator==(const PhonebookStorage&) const = default;
};
ParseResult<PhonebookStorage> parseCpbsReadStatus(std::string_view line);

// "+CPBW: <index>" that some modems add to the answer of a write: the slot written.
ParseResult<int> parseCpbwWriteResponse(std::string_view line);

// "+CSCS: <name>" of AT+CSCS?: the character set in use.
ParseResult<std::string> parseCscsReadResponse(std::string_view line);

// "+CSCS: (<name>,...)" of AT+CSCS=?: the character sets offered.
ParseResult<std::vector<std::string>> parseCscsTestResponse(std::string_view line);

} // namespace devengine::at
