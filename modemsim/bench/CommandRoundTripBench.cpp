// A command's round trip through the engine and the in-process card (MEC_GetCsq: AT+CSQ and
// its answer), and the card's own share of it (one command line through the AT server).
#include "modemsim/at/AtServer.h"
#include "modemsim/card/Scenario.h"
#include "modemsim/transport/InProcessCard.h"

#include "devengine/devctl.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

void BM_EngineGetCsq(benchmark::State& state)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    char pattern[] = "/tmp/modemsim-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no scratch directory");
        return;
    }
    std::filesystem::current_path(pattern);
    auto sim = modemsim::installInProcessCard("ready");
    MEC_SetDevice("sim");
    if (MEC_Startup(0, 400, 0) != 0 || MEC_Echo() != 0 || MEC_ClearEcho() != 0) {
        state.SkipWithError("engine did not start against the card");
    } else {
        int32_t quality = 0;
        for (auto _ : state) {
            if (MEC_GetCsq(&quality) != 0) {
                state.SkipWithError("MEC_GetCsq failed");
                break;
            }
            benchmark::DoNotOptimize(quality);
        }
    }
    MEC_Shutdown();
    sim.reset();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_EngineGetCsq)->UseRealTime();

void BM_CardAnswersCsq(benchmark::State& state)
{
    modemsim::CardModel model;
    modemsim::Scenario::apply("ready", model);
    modemsim::AtServer server(model);
    server.handleLine("ATE0");
    for (auto _ : state)
        benchmark::DoNotOptimize(server.handleLine("AT+CSQ"));
}
BENCHMARK(BM_CardAnswersCsq);

} // namespace
