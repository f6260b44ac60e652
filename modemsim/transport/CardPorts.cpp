#include "modemsim/transport/CardPorts.h"

#include <cstdio>
#include <unistd.h>

namespace modemsim {

CardPorts::CardPorts(SimulatedCard& card, std::string linkPrefix)
    : m_card(card), m_linkPrefix(std::move(linkPrefix))
{
}

CardPorts::~CardPorts()
{
    close();
}

void CardPorts::placeLink(const std::string& link, const std::string& target)
{
    ::unlink(link.c_str());
    if (!target.empty() && ::symlink(target.c_str(), link.c_str()) != 0)
        std::perror(link.c_str());
}

bool CardPorts::open(std::string* report)
{
    close();
    m_dataServer = std::make_unique<DataPortServer>([this] {
        bool available = false;
        m_card.inspect([&](const CardModel& m) {
            const RegStatus ps = m.network().psStatus();
            available = ps == RegStatus::Home || ps == RegStatus::Roaming;
        });
        return available;
    });
    m_control = std::make_unique<PtyPort>([this](std::string_view bytes) { m_card.send(bytes); });
    auto data = std::make_unique<PtyPort>([this](std::string_view bytes) {
        std::lock_guard lock(m_dataMutex);
        if (m_dataServer && m_data)
            m_data->send(m_dataServer->receive(bytes));
    });
    {
        std::lock_guard lock(m_dataMutex);
        m_data = std::move(data);
    }
    if (!m_control->isOpen() || !m_data->isOpen()) {
        *report = m_control->isOpen() ? m_data->error() : m_control->error();
        close();
        return false;
    }
    PtyPort* control = m_control.get();
    m_host = m_card.connect([control](const std::string& bytes) { control->send(bytes); }, {});
    if (!m_host) {
        *report = "the card is unplugged";
        close();
        return false;
    }
    *report = "control port " + m_control->path() + "\ndata port " + m_data->path() + "\n";
    if (!m_linkPrefix.empty()) {
        placeLink(m_linkPrefix + ".at", m_control->path());
        placeLink(m_linkPrefix + ".data", m_data->path());
        *report += "links " + m_linkPrefix + ".at, " + m_linkPrefix + ".data\n";
    }
    return true;
}

void CardPorts::close()
{
    m_card.disconnect(m_host);
    m_host = 0;
    std::unique_ptr<PtyPort> data;
    {
        std::lock_guard lock(m_dataMutex);
        m_dataServer.reset();
        data = std::move(m_data);
    }
    // Destroyed outside the lock: its reader thread may be waiting for it.
    data.reset();
    m_control.reset();
    if (!m_linkPrefix.empty()) {
        placeLink(m_linkPrefix + ".at", "");
        placeLink(m_linkPrefix + ".data", "");
    }
}

} // namespace modemsim
