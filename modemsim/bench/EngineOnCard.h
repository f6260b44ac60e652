#pragma once

#include "modemsim/transport/InProcessCard.h"

#include "devengine/devctl.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace modemsim {

// The engine started against the in-process card in a scenario, with its db.dat in a scratch
// folder that is the working directory for the benchmark's length; all undone at the end.
class EngineOnCard {
public:
    explicit EngineOnCard(const char* scenario) : m_previous(std::filesystem::current_path())
    {
        char pattern[] = "/tmp/modemsim-bench-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        m_dir = pattern;
        std::filesystem::current_path(m_dir);
        m_sim = installInProcessCard(scenario);
        MEC_SetDevice("sim");
        m_started = MEC_Startup(0, 400, 0) == 0 && MEC_Echo() == 0 && MEC_ClearEcho() == 0;
    }
    ~EngineOnCard()
    {
        MEC_Shutdown();
        m_sim.reset();
        std::filesystem::current_path(m_previous);
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir);
    }
    EngineOnCard(const EngineOnCard&) = delete;
    EngineOnCard& operator=(const EngineOnCard&) = delete;

    bool started() const { return m_started; }
    SimulatedCard& card() { return m_sim->card(); }

private:
    std::filesystem::path m_previous;
    std::string m_dir;
    std::unique_ptr<InProcessCard> m_sim;
    bool m_started = false;
};

} // namespace modemsim
