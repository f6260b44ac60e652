#pragma once

#include "devengine/at/ParseResult.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devengine::sms {

// One message as +CMGL or +CMGR lists it in PDU mode: its index (none for +CMGR), its
// <stat> (0 received unread, 1 received read, 2 stored unsent, 3 stored sent) and the PDU.
struct ListedPdu {
    int index = -1;
    int stat = 0;
    std::string pdu;

    bool operator==(const ListedPdu&) const = default;
};

// The lines of AT+CMGL=4: "+CMGL: <index>,<stat>,[<alpha>],<length>" each followed by its PDU
// line. A header that cannot be read is passed over with its PDU; a header without a PDU
// line ends the list.
std::vector<ListedPdu> parseCmglPduResponse(const std::vector<std::string>& lines);

// The lines of AT+CMGR=<index>: "+CMGR: <stat>,[<alpha>],<length>" and the PDU line.
at::ParseResult<ListedPdu> parseCmgrPduResponse(const std::vector<std::string>& lines);

// "+CMTI: <mem>,<index>" and "+CDSI: <mem>,<index>": where the card stored a message.
struct StoredAt {
    std::string storage;
    int index = 0;

    bool operator==(const StoredAt&) const = default;
};
at::ParseResult<StoredAt> parseStoredIndication(std::string_view line);

// "+CMGW: <index>" of AT+CMGW and "+CMGS: <mr>" of AT+CMGS: the number they carry.
at::ParseResult<int> parseCmgwWriteResponse(std::string_view line);
at::ParseResult<int> parseCmgsWriteResponse(std::string_view line);

} // namespace devengine::sms
