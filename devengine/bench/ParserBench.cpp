/*
 * Google Benchmark cases for the AT parsing path: three parsers run on fixed sample lines, and the
 * line reader runs on a complete answer. DoNotOptimize keeps each result alive so the call is not
 * optimised away.
 */
#include "devengine/at/LineReader.h"
#include "devengine/at/NetworkParsers.h"
#include "devengine/at/SimParsers.h"

#include <benchmark/benchmark.h>

namespace at = devengine::at;

static void BM_ParseCregRead(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(at::parseCregReadResponse("+CREG: 2,1,\"1A2B\",\"01C3D4E5\",2"));
}
BENCHMARK(BM_ParseCregRead);

static void BM_ParseCpinRead(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(at::parseCpinReadResponse("+CPIN: SIM PIN"));
}
BENCHMARK(BM_ParseCpinRead);

static void BM_ParseCopsTest(benchmark::State& state)
{
    const char* line = "+COPS: (2,\"China Mobile\",\"CMCC\",\"46000\",2),(1,\"China Unicom\","
                       "\"UNICOM\",\"46001\",0),(3,\"CHN-CT\",\"CT\",\"46003\",2),,(0-4),(0-2)";
    for (auto _ : state)
        benchmark::DoNotOptimize(at::parseCopsTestResponse(line, at::Charset::Ira));
}
BENCHMARK(BM_ParseCopsTest);

static void BM_LineReaderAnswer(benchmark::State& state)
{
    const std::string answer = "\r\n+CSQ: 17,99\r\n\r\nOK\r\n";
    // The reader is built once and fed the same answer on every iteration, so its state carries
    // from one round to the next.
    at::LineReader reader;
    std::vector<at::ReaderEvent> events;
    for (auto _ : state) {
        // Events are cleared each round so the vector does not grow across iterations.
        events.clear();
        reader.feed(answer, false, events);
        benchmark::DoNotOptimize(events.data());
    }
    // Throughput is reported as the answer size times the iteration count.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(answer.size()));
}
BENCHMARK(BM_LineReaderAnswer);
