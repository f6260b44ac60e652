// The SMS store reading the PC storage: 5 000 messages of which 3 000 are the parts of 1 000
// long messages (arriving mixed, as a busy inbox holds them), joined into 3 000 records.
#include "devengine/devctl.h"

#include "engine/bridge/EngineCalls.h"
#include "engine/fieldsize/TBLSet.h"
#include "engine/sms/TBL_sms.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The storage the stubbed engine walks; GetFirstMessage resets the cursor, so each load starts
// from the first record.
std::vector<MEC_EngineSmsRecord> g_records;
std::size_t g_cursor = 0;

// Builds 2000 single messages and 1000 three-part messages from 50 repeating senders. The
// reference i%256 + (i/256)*1000 stays distinct for each long message: i=300 gives 44+1000=1044.
std::vector<MEC_EngineSmsRecord> pcStorage()
{
    std::vector<MEC_EngineSmsRecord> records;
    auto add = [&](const std::string& sender, std::uint16_t reference, std::uint8_t part) {
        MEC_EngineSmsRecord r{};
        r.size = sizeof r;
        r.storage = 2;
        r.stat = part == 2 ? 2 : 1;
        r.coding = MEC_SMS_CODING_GSM7;
        r.isLongMessage = part ? 1 : 0;
        r.reference = reference;
        r.totalParts = part ? 3 : 0;
        r.partNumber = part;
        std::strcpy(r.sender, sender.c_str());
        r.receivedTime[0] = 2026;
        r.receivedTime[1] = 12;
        r.receivedTime[2] = 13;
        std::memset(r.text, 'a' + part, 153);
        records.push_back(r);
    };
    for (int i = 0; i < 2000; ++i)
        add("+86139" + std::to_string(10000000 + i), 0, 0);
    for (int i = 0; i < 1000; ++i) {
        for (std::uint8_t part = 1; part <= 3; ++part)
            add("+86138" + std::to_string(10000000 + i % 50), std::uint16_t(i % 256 + (i / 256) * 1000), part);
    }
    // The fixed seed gives the same order every run, with the parts of each long message scattered
    // through the storage.
    std::shuffle(records.begin(), records.end(), std::mt19937(7));
    // Indices are assigned after the shuffle, so they run 1..5000 in storage order.
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].index = std::uint16_t(i + 1);
    return records;
}

int walk(MEC_EngineSmsRecord* out)
{
    // Past the last record the walk reports MEC_ERR_NOTHING_STORED, which ends the load.
    if (g_cursor >= g_records.size())
        return MEC_ERR_NOTHING_STORED;
    *out = g_records[g_cursor++];
    return 0;
}

} // namespace

static void BM_LoadFiveThousandPcMessagesJoiningOneThousandLong(benchmark::State& state)
{
    g_records = pcStorage();
    EngineCalls& calls = engine();
    // These stubs replace the engine calls for this benchmark only; the real ones are put back
    // after timing.
    calls.GetFieldSizes = [](MEC_EngineFieldSizes* sizes) {
        sizes->messageCapacity = 10000;
        sizes->messageBits = 1120;
        sizes->messageMask = 0x07;
        return 0;
    };
    calls.LoadMessages = [](std::uint8_t) { return 0; };
    calls.GetFirstMessage = [](std::uint8_t, MEC_EngineSmsRecord* r) {
        g_cursor = 0;
        return walk(r);
    };
    calls.GetNextMessage = [](MEC_EngineSmsRecord* r) { return walk(r); };

    TBLSet limits;
    // The store gets a null application window.
    std::atomic<HWND> noWindow = nullptr;
    TBL_sms store(limits, noWindow);
    for (auto _ : state) {
        store.LoadStorage(TBL_sms::PcStorage);
        benchmark::DoNotOptimize(store.CountMessages(0, TBL_sms::PcStorage));
    }
    // The count is checked once, after timing, so the check adds no cost to the measured loads.
    if (store.CountMessages(0, TBL_sms::PcStorage) != 5000)
        state.SkipWithError("the store did not count 5000 messages");
    // Restores the real engine calls even when the run was marked skipped, so other code does not
    // see the stubs.
    engine() = realEngineCalls();
}
BENCHMARK(BM_LoadFiveThousandPcMessagesJoiningOneThousandLong)->Unit(benchmark::kMillisecond);
