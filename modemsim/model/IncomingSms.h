#pragma once

#include <string>
#include <vector>

namespace modemsim {

// A message the network delivers to the card, as a tester describes it.
struct IncomingSms {
    std::string sender;
    std::string text;             // UTF-8
    bool flash = false;           // class 0: shown at once, never stored
    bool ucs2 = false;            // UCS-2 even when the text has 7-bit codes for every character
    bool wideReference = false;   // 16-bit concatenation reference for a long text
    std::vector<int> partOrder;   // the parts that arrive, in this order (1-based); empty: all
    int reference = -1;           // concatenation reference; -1: the card picks the next one
};

// The SMS-DELIVER PDUs (hex, SMSC address first) of the message: one, or the parts of a long
// text (153 septets or 67 UCS-2 units each) in the arrival order asked for. reference names
// the concatenated message. Empty when the sender is not an address.
std::vector<std::string> deliverPdus(const IncomingSms& sms, int reference, const std::string& centre);

// The SMS-STATUS-REPORT that tells the sender of message reference mr that it arrived.
std::string deliveredReportPdu(int mr, const std::string& recipient, const std::string& centre);

} // namespace modemsim
