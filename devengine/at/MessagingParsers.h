#pragma once

#include "devengine/at/ModemText.h"
#include "devengine/at/ParseResult.h"

#include <string>
#include <string_view>
#include <vector>

namespace devengine::at {

struct ServiceCentre {
    std::string number;
    int type = 129;
};

// One of the three message storages of +CPMS.
struct MessageStorage {
    std::string name;  // "SM", "ME", "MT", ...
    int used = 0;
    int total = 0;

    bool operator==(const MessageStorage&) const = default;
};

// "+CSCA: <sca>[,<tosca>]" of AT+CSCA?.
ParseResult<ServiceCentre> parseCscaReadResponse(std::string_view line, Charset charset);

// "+CPMS: <mem1>,<used1>,<total1>[,<mem2>,<used2>,<total2>[,<mem3>,<used3>,<total3>]]"
// of AT+CPMS?; one to three storages.
ParseResult<std::vector<MessageStorage>> parseCpmsReadResponse(std::string_view line);

// "+CPMS: <used1>,<total1>,..." of AT+CPMS=<mem1>[,...]: used and total of the first storage.
ParseResult<MessageStorage> parseCpmsWriteResponse(std::string_view line);

} // namespace devengine::at
