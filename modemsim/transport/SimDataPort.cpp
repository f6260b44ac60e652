/*
 * Puts a DataPortServer behind a pseudo-terminal: bytes the host writes go through the server, and
 * its answer is written back. The server sees packet service while the card's PS status is home or
 * roaming, and changes contexts through card.update. m_mutex serialises the reader thread and the
 * carrier drop handler around server and port.
 */
#include "modemsim/transport/SimDataPort.h"

namespace modemsim {

SimDataPort::SimDataPort(SimulatedCard& card)
    : m_card(card), m_server([&card] {
          bool available = false;
          card.inspect([&](const CardModel& m) {
              const RegStatus ps = m.network().psStatus();
              available = ps == RegStatus::Home || ps == RegStatus::Roaming;
          });
          return available;
      },
               [&card](const std::function<void(PdpContexts&)>& use) {
                   card.update([&](CardModel& m) { use(m.contexts()); });
               })
{
    // The reader may run before m_port is set, so the callback checks m_port under the lock.
    auto port = std::make_unique<PtyPort>([this](std::string_view bytes) {
        std::lock_guard lock(m_mutex);
        if (m_port)
            m_port->send(m_server.receive(bytes));
    });
    {
        std::lock_guard lock(m_mutex);
        m_port = std::move(port);
    }
    m_carrierHook = m_card.addCarrierDropHandler([this] { dropCarrier(); });
}

SimDataPort::~SimDataPort()
{
    // The hook is removed first, so no carrier drop arrives while the port is torn down.
    m_card.removeCarrierDropHandler(m_carrierHook);
    std::unique_ptr<PtyPort> port;
    {
        std::lock_guard lock(m_mutex);
        port = std::move(m_port);
    }
    // Destroyed outside the lock: its reader thread may be waiting for it.
    port.reset();
}

void SimDataPort::dropCarrier()
{
    std::lock_guard lock(m_mutex);
    if (m_port)
        m_port->send(m_server.dropCarrier());
}

} // namespace modemsim
