#pragma once

#include "modemsim/card/SimulatedCard.h"

#include "devengine/link/Link.h"

#include <memory>
#include <string>
#include <string_view>

namespace modemsim {

// Owns the simulated card that the engine reaches in process, and its place in the engine's
// link factory: the device specs "sim" and "sim:<scenario>" open it. A spec's scenario is laid
// over the card when a link is first made for that spec; "sim" keeps the card as it is. While
// the card is unplugged the factory has no link for it, as for a port that is not there.
// Destroying the handle removes the factory; links already made keep the card alive.
class InProcessCard {
public:
    explicit InProcessCard(std::string_view scenario = "ready");
    ~InProcessCard();

    InProcessCard(const InProcessCard&) = delete;
    InProcessCard& operator=(const InProcessCard&) = delete;

    SimulatedCard& card() { return *m_card; }
    // The card's data port for a dialler, opened on first use; empty when it cannot be.
    std::string dataPortPath();

    // True for "sim" and "sim:<anything>".
    static bool isSimSpec(const std::string& spec);

private:
    struct Factory;
    std::shared_ptr<SimulatedCard> m_card;
    std::shared_ptr<Factory> m_factory;
    std::unique_ptr<class SimDataPort> m_dataPort;
};

// Creates the in-process card in a scenario and installs it in the engine's link factory.
std::unique_ptr<InProcessCard> installInProcessCard(std::string_view scenario = "ready");

} // namespace modemsim
