// Reading a full SIM phonebook (250 contacts) through the engine from the in-process card:
// the time of MEC_LoadContacts and the walk, and the commands the card answered for it.
#include "modemsim/transport/InProcessCard.h"

#include "devengine/devctl.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

void BM_EngineLoadsFullSimPhonebook(benchmark::State& state)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    char pattern[] = "/tmp/modemsim-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no scratch directory");
        return;
    }
    std::filesystem::current_path(pattern);
    auto sim = modemsim::installInProcessCard("full-phonebook");
    sim->card().update([](modemsim::CardModel& m) { m.finishSimInit(); });
    MEC_SetDevice("sim");
    if (MEC_Startup(0, 400, 0) != 0 || MEC_Echo() != 0 || MEC_ClearEcho() != 0) {
        state.SkipWithError("engine did not start against the card");
    } else {
        std::uint64_t commands = 0;
        std::uint64_t contacts = 0;
        for (auto _ : state) {
            const std::uint64_t before = sim->card().commandLines();
            if (MEC_LoadContacts(0) != 0) {
                state.SkipWithError("MEC_LoadContacts failed");
                break;
            }
            commands += sim->card().commandLines() - before;
            MEC_ContactRecord r{};
            for (int s = MEC_GetFirstContact(&r); s == 0; s = MEC_GetNextContact(&r)) {
                ++contacts;
                r = MEC_ContactRecord{};
            }
        }
        state.counters["commands"] = benchmark::Counter(double(commands), benchmark::Counter::kAvgIterations);
        state.counters["contacts"] = benchmark::Counter(double(contacts), benchmark::Counter::kAvgIterations);
    }
    MEC_Shutdown();
    sim.reset();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_EngineLoadsFullSimPhonebook)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
