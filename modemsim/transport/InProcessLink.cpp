#include "modemsim/transport/InProcessLink.h"

#include "modemsim/card/SimulatedCard.h"

namespace modemsim {

InProcessLink::InProcessLink(std::shared_ptr<SimulatedCard> card) : m_card(std::move(card)) {}

InProcessLink::~InProcessLink()
{
    close();
}

bool InProcessLink::open()
{
    // Not the handler lock: the card's thread takes that one inside its own delivery lock.
    std::lock_guard lock(m_openMutex);
    if (m_open)
        return true;
    // A hold left from before an unplug is released first.
    if (const auto stale = m_hostId.exchange(0))
        m_card->disconnect(stale);
    m_hostId = m_card->connect([this](const std::string& bytes) { onData(bytes); },
                               [this] { onClosed(); });
    m_open = m_hostId != 0;
    return m_open;
}

// Also after the card closed the port: disconnecting waits for a handler still running on the
// card's thread, so the link can be destroyed right after.
void InProcessLink::close()
{
    m_open = false;
    if (const auto host = m_hostId.exchange(0))
        m_card->disconnect(host);
}

bool InProcessLink::isOpen() const
{
    return m_open;
}

bool InProcessLink::write(const std::string& data)
{
    return m_open && m_card->send(data);
}

void InProcessLink::setDataHandler(DataHandler handler)
{
    std::lock_guard lock(m_handlerMutex);
    m_dataHandler = std::move(handler);
}

void InProcessLink::setClosedHandler(ClosedHandler handler)
{
    std::lock_guard lock(m_handlerMutex);
    m_closedHandler = std::move(handler);
}

std::string InProcessLink::describe() const
{
    return "simulated card (in process)";
}

void InProcessLink::onData(const std::string& bytes)
{
    std::lock_guard lock(m_handlerMutex);
    if (m_open && m_dataHandler)
        m_dataHandler(bytes.data(), bytes.size());
}

void InProcessLink::onClosed()
{
    std::lock_guard lock(m_handlerMutex);
    if (!m_open.exchange(false))
        return;
    if (m_closedHandler)
        m_closedHandler();
}

} // namespace modemsim
