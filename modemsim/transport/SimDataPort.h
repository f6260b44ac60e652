#pragma once

#include "modemsim/at/DataPortServer.h"
#include "modemsim/card/SimulatedCard.h"
#include "modemsim/transport/PtyPort.h"

#include <memory>
#include <mutex>
#include <string>

namespace modemsim {

// Owns the card's data port on a pseudo-terminal: the dial commands a dialler's chat script
// sends, CONNECT while packet service is there, and NO CARRIER when the card drops the call.
class SimDataPort {
public:
    explicit SimDataPort(SimulatedCard& card);
    ~SimDataPort();
    SimDataPort(const SimDataPort&) = delete;
    SimDataPort& operator=(const SimDataPort&) = delete;

    bool isOpen() const { return m_port && m_port->isOpen(); }
    std::string path() const { return m_port ? m_port->path() : std::string(); }
    std::string error() const { return m_port ? m_port->error() : std::string(); }

private:
    void dropCarrier();

    SimulatedCard& m_card;
    std::mutex m_mutex;
    DataPortServer m_server;
    std::unique_ptr<PtyPort> m_port;
    SimulatedCard::CarrierId m_carrierHook = 0;
};

} // namespace modemsim
