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

// A registration report of +CREG, +CGREG or +CEREG.
struct Registration {
    // 0 not searching, 1 home, 2 searching, 3 denied, 4 unknown, 5 roaming, 6/7 home/roaming
    // for SMS only, 8 emergency services only, 9/10 home/roaming with CSFB not preferred.
    int stat = 0;
    std::optional<long> lac;
    std::optional<long> cellId;
    std::optional<int> accessTechnology;  // 0 GSM .. 7 E-UTRAN

    bool registered() const { return isRegisteredStat(stat); }
    bool roaming() const { return stat == 5 || stat == 7 || stat == 10; }
    bool operator==(const Registration&) const = default;

    static constexpr bool isRegisteredStat(int s)
    {
        return s == 1 || s == 5 || s == 6 || s == 7 || s == 9 || s == 10;
    }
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

// Registration answers are read leniently, as modems bend them: a <stat> the parser does not
// know reads as not registered, a garbled <lac>, <ci> or <AcT> is left out, trailing fields
// are ignored. Only a line without a readable <stat> is refused.

// "+CREG: <n>,<stat>[,<lac>,<ci>[,<AcT>]]" of AT+CREG?.
ParseResult<Registration> parseCregReadResponse(std::string_view line);
// "+CGREG: <n>,<stat>[,<lac>,<ci>[,<AcT>[,<rac>]]]" of AT+CGREG?.
ParseResult<Registration> parseCgregReadResponse(std::string_view line);
// "+CEREG: <n>,<stat>[,<tac>,<ci>[,<AcT>]]" of AT+CEREG?.
ParseResult<Registration> parseCeregReadResponse(std::string_view line);
// "+CREG: <stat>[,<lac>,<ci>[,<AcT>]]", sent unsolicited after AT+CREG=1 or 2; also read in
// the query-answer form with the leading <n>, as some modems send their reports.
ParseResult<Registration> parseCregUnsolicited(std::string_view line);
// "+CGREG: <stat>[,<lac>,<ci>[,<AcT>[,<rac>]]]", unsolicited; as +CREG.
ParseResult<Registration> parseCgregUnsolicited(std::string_view line);
// "+CEREG: <stat>[,<tac>,<ci>[,<AcT>]]", unsolicited; as +CREG.
ParseResult<Registration> parseCeregUnsolicited(std::string_view line);

// "+COPS: <mode>[,<format>,<oper>[,<AcT>]]" of AT+COPS?.
ParseResult<CurrentOperator> parseCopsReadResponse(std::string_view line, Charset charset);

// "+COPS: (<stat>,<long>,<short>,<numeric>[,<AcT>]),...[,,(modes),(formats)]" of AT+COPS=?,
// one line or spread over several (each with the prefix or continued without it). Every entry
// that can be read is kept, whatever the parentheses around it; names and ids are decoded from
// the modem's character set. Refused only when entries are there and none of them reads.
ParseResult<std::vector<OperatorInfo>> parseCopsTestResponse(const std::vector<std::string>& lines,
                                                             Charset charset);
ParseResult<std::vector<OperatorInfo>> parseCopsTestResponse(std::string_view line,
                                                             Charset charset);

} // namespace devengine::at
