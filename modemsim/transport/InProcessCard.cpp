/*
 * Installs an engine link factory that turns "sim" specs into links sharing one card. A shared
 * Factory holds the card and the last applied scenario, and a mutex guards the scenario change. A
 * scenario is applied only when it differs from the last one, so reopening the same spec keeps the
 * card's state.
 */
#include "modemsim/transport/InProcessCard.h"

#include "modemsim/card/Scenario.h"
#include "modemsim/transport/SimDataPort.h"
#include "modemsim/transport/InProcessLink.h"

#include "devengine/DeviceSelection.h"

#include <mutex>

namespace modemsim {

namespace {
constexpr std::string_view kSpecPrefix = "sim";
} // namespace

struct InProcessCard::Factory {
    std::shared_ptr<SimulatedCard> card;
    std::mutex mutex;
    std::string lastScenario;

    std::unique_ptr<devengine::Link> makeLink(const std::string& spec)
    {
        if (!isSimSpec(spec))
            return nullptr;
        if (spec.size() > kSpecPrefix.size()) {
            // Skips the prefix and the colon; isSimSpec guarantees that a non-empty scenario
            // follows.
            const std::string scenario = spec.substr(kSpecPrefix.size() + 1);
            std::lock_guard lock(mutex);
            if (scenario != lastScenario) {
                // A scenario the card rejects gives no link and leaves lastScenario as it was, so
                // the next request tries it again.
                if (!card->applyScenario(scenario))
                    return nullptr;
                lastScenario = scenario;
            }
        }
        // Checked after any scenario is applied, so the plug state it leaves decides.
        if (!card->plugged())
            return nullptr;
        return std::make_unique<InProcessLink>(card);
    }
};

InProcessCard::InProcessCard(std::string_view scenario)
    : m_card(std::make_shared<SimulatedCard>(scenario)), m_factory(std::make_shared<Factory>())
{
    m_factory->card = m_card;
    // Seeds lastScenario with the starting scenario, so a first "sim:" spec naming it is not
    // applied again; a name that Scenario::exists rejects is recorded as "ready".
    m_factory->lastScenario = Scenario::exists(scenario) ? std::string(scenario) : "ready";
    devengine::setLinkFactory([factory = m_factory](const std::string& spec) {
        return factory->makeLink(spec);
    });
}

InProcessCard::~InProcessCard()
{
    devengine::setLinkFactory({});
}

std::string InProcessCard::dataPortPath()
{
    if (!m_dataPort)
        m_dataPort = std::make_unique<SimDataPort>(*m_card);
    // Created once: if opening fails, the failed port is kept and every later call returns empty.
    return m_dataPort->isOpen() ? m_dataPort->path() : std::string();
}

bool InProcessCard::isSimSpec(const std::string& spec)
{
    // Example: "sim" and "sim:x" match, while "sim:" and "simx" do not.
    return spec == kSpecPrefix
        || (spec.size() > kSpecPrefix.size() + 1 && spec.compare(0, kSpecPrefix.size(), kSpecPrefix) == 0
            && spec[kSpecPrefix.size()] == ':');
}

std::unique_ptr<InProcessCard> installInProcessCard(std::string_view scenario)
{
    return std::make_unique<InProcessCard>(scenario);
}

} // namespace modemsim
