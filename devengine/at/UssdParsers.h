#pragma once

#include "devengine/at/ModemText.h"
#include "devengine/at/ParseResult.h"

#include <optional>
#include <string>
#include <string_view>

namespace devengine::at {

// The default data coding scheme of a USSD string: GSM 7-bit, language unspecified.
constexpr int kUssdDefaultDcs = 0x0F;

// One USSD answer of the network as the modem reports it.
struct UssdAnswer {
    int result = 0;         // <m>: 0 done, 1 further action, 2 ended by the network, 3-5 failures
    std::string text;       // <str> as the modem wrote it (empty when absent)
    int dcs = kUssdDefaultDcs;

    bool operator==(const UssdAnswer&) const = default;
};

// "+CUSD: <m>[,<str>[,<dcs>]]", unsolicited or as the answer of AT+CUSD=. Lenient: the text may
// be unquoted, hold quotes or commas of its own, lack its closing quote or its <dcs> (then
// 0x0F); only an unreadable <m> fails.
ParseResult<UssdAnswer> parseCusdResponse(std::string_view line);

// How a data coding scheme (3GPP TS 23.038, cell-broadcast coding groups) writes its text.
enum class UssdAlphabet { Gsm7, EightBit, Ucs2 };
UssdAlphabet ussdAlphabet(int dcs);

// Hex text as the program reads it: upper-case digits (other bytes unchanged).
std::string upperCaseAscii(std::string_view text);

// The request text of AT+CUSD in the modem's character set: as it is for IRA and GSM (a USSD
// code is digits, '*' and '#'), four hex digits per UTF-16 unit for UCS2.
std::string encodeUssdRequest(std::string_view utf8, Charset charset);

// USSD strings as packed GSM 7-bit (3GPP TS 23.038, clause 6.1.2.3), which some modems take and
// give instead of text in their character set: septets packed as in an SMS, two hex digits an
// octet; seven spare bits at the end hold a carriage return.
// The request packed, or nullopt when a character has no 7-bit code.
std::optional<std::string> encodePackedUssd(std::string_view utf8);
// Packed hex back to UTF-8; nullopt unless the text is hex of whole octets. The padding (a
// carriage return, or the zero septet some networks leave) is dropped.
std::optional<std::string> decodePackedUssd(std::string_view hex);
// Whether an answer in the default alphabet came packed from a modem not known to pack: hex of
// whole octets, at least four, with a letter digit (plain text has blanks or other letters, and
// plain digits stay plain).
bool looksLikePackedUssd(std::string_view text);

} // namespace devengine::at
