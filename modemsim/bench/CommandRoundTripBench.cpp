// A command's round trip through the engine and the in-process card (MEC_GetCsq: AT+CSQ and
// its answer), and the card's own share of it (one command line through the AT server).
#include "modemsim/at/AtServer.h"
#include "modemsim/bench/EngineOnCard.h"
#include "modemsim/card/Scenario.h"

#include <benchmark/benchmark.h>

namespace {

void BM_EngineGetCsq(benchmark::State& state)
{
    modemsim::EngineOnCard engine("ready");
    if (!engine.started()) {
        state.SkipWithError("engine did not start against the card");
        return;
    }
    int32_t quality = 0;
    for (auto _ : state) {
        if (MEC_GetCsq(&quality) != 0) {
            state.SkipWithError("MEC_GetCsq failed");
            break;
        }
        benchmark::DoNotOptimize(quality);
    }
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
