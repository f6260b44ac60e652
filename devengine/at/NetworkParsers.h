#pragma once

#include "devengine/at/ModemText.h"
#include "devengine/at/ParseResult.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devengine::at {

struct SignalQuality {
    int rssi = 99;  // 0..31, 99 unknown
    int ber = 99;   // 0..7, 99 unknown
};

// A registration report of +CREG or +CGREG.
struct Registration {
    int stat = 0;  // 0 not searching, 1 home, 2 searching, 3 denied, 4 unknown, 5 roaming
    std::optional<long> lac;
    std::optional<long> cellId;
    std::optional<int> accessTechnology;  // 0 GSM .. 7 E-UTRAN

    bool registered() const { return stat == 1 || stat == 5; }
    bool operator==(const Registration&) const = default;
};

// The current operator of AT+COPS?.
struct CurrentOperator {
    int mode = 0;  // 0 automatic, 1 manual, 2 deregistered, 3 format only, 4 manual/automatic
    std::optional<int> format;
    std::string name;  // UTF-8; empty when not registered
    std::optional<int> accessTechnology;

    bool operator==(const CurrentOperator&) const = default;
};

// One operator found by AT+COPS=?.
struct OperatorInfo {
    int stat = 0;  // 0 unknown, 1 available, 2 current, 3 forbidden
    std::string longName;
    std::string shortName;
    std::string numericId;
    std::optional<int> accessTechnology;

    bool operator==(const OperatorInfo&) const = default;
};

// "+CSQ: <rssi>,<ber>" of AT+CSQ.
ParseResult<SignalQuality> parseCsqExecResponse(std::string_view line);

// "+CFUN: <fun>[,...]" of AT+CFUN?.
ParseResult<int> parseCfunReadResponse(std::string_view line);

// "+CREG: <n>,<stat>[,<lac>,<ci>[,<AcT>]]" of AT+CREG?.
ParseResult<Registration> parseCregReadResponse(std::string_view line);
// "+CGREG: <n>,<stat>[,<lac>,<ci>[,<AcT>[,<rac>]]]" of AT+CGREG?.
ParseResult<Registration> parseCgregReadResponse(std::string_view line);
// "+CREG: <stat>[,<lac>,<ci>[,<AcT>]]", sent unsolicited after AT+CREG=2.
ParseResult<Registration> parseCregUnsolicited(std::string_view line);
// "+CGREG: <stat>[,<lac>,<ci>[,<AcT>[,<rac>]]]", sent unsolicited after AT+CGREG=2.
ParseResult<Registration> parseCgregUnsolicited(std::string_view line);

// "+COPS: <mode>[,<format>,<oper>[,<AcT>]]" of AT+COPS?.
ParseResult<CurrentOperator> parseCopsReadResponse(std::string_view line, Charset charset);

// "+COPS: (<stat>,<long>,<short>,<numeric>[,<AcT>]),...[,,(modes),(formats)]" of AT+COPS=?.
ParseResult<std::vector<OperatorInfo>> parseCopsTestResponse(std::string_view line,
                                                             Charset charset);

} // namespace devengine::at
