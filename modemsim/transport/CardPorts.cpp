/*
 * Opens a control pseudo-terminal whose input goes to the card, plus a data port. It then
 * registers with the card as a host whose output is written back to the control terminal. open
 * always begins with close, so calling it again replaces the ports.
 */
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
    // The old link is removed first, and an empty target leaves only the removal; a symlink
    // failure is printed, not returned.
    if (!target.empty() && ::symlink(target.c_str(), link.c_str()) != 0)
        std::perror(link.c_str());
}

bool CardPorts::open(std::string* report)
{
    close();
    m_control = std::make_unique<PtyPort>([this](std::string_view bytes) { m_card.send(bytes); });
    m_data = std::make_unique<SimDataPort>(m_card);
    if (!m_control->isOpen() || !m_data->isOpen()) {
        *report = m_control->isOpen() ? m_data->error() : m_control->error();
        close();
        return false;
    }
    PtyPort* control = m_control.get();
    // The captured raw pointer stays valid while m_control lives; close disconnects the host
    // before resetting the port.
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
    // Runs before the port resets so the card stops writing into the control terminal first; it is
    // also reached with 0 when nothing was connected.
    m_card.disconnect(m_host);
    m_host = 0;
    m_data.reset();
    m_control.reset();
    if (!m_linkPrefix.empty()) {
        placeLink(m_linkPrefix + ".at", "");
        placeLink(m_linkPrefix + ".data", "");
    }
}

} // namespace modemsim
