#include "devengine/at/AtChannel.h"
#include "tests/devengine/support/ScriptedModemLink.h"

#include <benchmark/benchmark.h>

namespace at = devengine::at;

// One AT+CSQ through the channel against an in-process modem that answers at once: the
// engine's own cost per command, without the serial line.
static void BM_CommandRoundTrip(benchmark::State& state)
{
    auto modem = std::make_shared<devengine::test::ScriptedModemLink>();
    modem->script("AT+CSQ", "\r\n+CSQ: 17,99\r\n\r\nOK\r\n");
    modem->open();
    at::AtChannel channel([](const at::UnsolicitedReport&) {}, [] {});
    channel.attach(modem);
    const at::AtCommand csq{"AT+CSQ", "+CSQ:", std::chrono::milliseconds(5000), {}};
    for (auto _ : state) {
        at::AtResponse response = channel.execute(csq);
        if (!response.ok())
            state.SkipWithError("command failed");
        benchmark::DoNotOptimize(response.lines.data());
    }
    channel.detach();
}
BENCHMARK(BM_CommandRoundTrip);
