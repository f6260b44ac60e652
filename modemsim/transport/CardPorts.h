#pragma once

#include "modemsim/card/SimulatedCard.h"
#include "modemsim/transport/PtyPort.h"
#include "modemsim/transport/SimDataPort.h"

#include <memory>
#include <string>

namespace modemsim {

// Owns the two pseudo-terminal ports of a plugged card (control and data) and, when asked,
// stable symbolic links to them (<prefix>.at, <prefix>.data). Closing them is what a host sees
// when the card is pulled out; opening them again gives new terminals behind the same links.
class CardPorts {
public:
    CardPorts(SimulatedCard& card, std::string linkPrefix);
    ~CardPorts();

    // Opens both ports and connects the card; returns a line per port for the user, or the error.
    bool open(std::string* report);
    void close();

private:
    void placeLink(const std::string& link, const std::string& target);

    SimulatedCard& m_card;
    std::string m_linkPrefix;
    std::unique_ptr<PtyPort> m_control;
    std::unique_ptr<SimDataPort> m_data;
    SimulatedCard::HostId m_host = 0;
};

} // namespace modemsim
