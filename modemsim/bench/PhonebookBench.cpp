// Reading a full SIM phonebook (250 contacts) through the engine from the in-process card:
// the time of MEC_LoadContacts and the walk, and the commands the card answered for it.
#include "modemsim/bench/EngineOnCard.h"

#include <benchmark/benchmark.h>

namespace {

void BM_EngineLoadsFullSimPhonebook(benchmark::State& state)
{
    modemsim::EngineOnCard engine("full-phonebook");
    if (!engine.started()) {
        state.SkipWithError("engine did not start against the card");
        return;
    }
    engine.card().update([](modemsim::CardModel& m) { m.finishSimInit(); });
    std::uint64_t commands = 0;
    std::uint64_t contacts = 0;
    for (auto _ : state) {
        const std::uint64_t before = engine.card().commandLines();
        if (MEC_LoadContacts(0) != 0) {
            state.SkipWithError("MEC_LoadContacts failed");
            break;
        }
        commands += engine.card().commandLines() - before;
        MEC_ContactRecord r{};
        for (int s = MEC_GetFirstContact(&r); s == 0; s = MEC_GetNextContact(&r)) {
            ++contacts;
            r = MEC_ContactRecord{};
        }
    }
    state.counters["commands"] = benchmark::Counter(double(commands), benchmark::Counter::kAvgIterations);
    state.counters["contacts"] = benchmark::Counter(double(contacts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EngineLoadsFullSimPhonebook)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
