// The phonebook store over the engine on the in-process card: reading a full SIM (250 contacts)
// and 5 000 PC contacts from db.dat, and naming 5 000 incoming numbers (half of them known,
// written with an international prefix where the contact has a national one, and the other way).
#include "modemsim/bench/EngineOnCard.h"

#include "engine/fieldsize/TBLSet.h"
#include "engine/phonebook/PhonebookEngine.h"
#include "engine/phonebook/TBL_pb.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPcContacts = 5000;
constexpr int kIncoming = 5000;

std::string PcNumber(int i)
{
    return "0170" + std::to_string(1000000 + i);
}

// The engine on a full SIM with 5 000 PC contacts written once, and the store over it.
struct Phonebook {
    modemsim::EngineOnCard engine{"full-phonebook"};
    std::unique_ptr<TBLSet> sizes;
    std::unique_ptr<PhonebookEngine> calls;
    std::unique_ptr<TBL_pb> store;

    bool Open()
    {
        if (!engine.started())
            return false;
        engine.card().update([](modemsim::CardModel& m) { m.finishSimInit(); });
        for (int i = 0; i < kPcContacts; ++i) {
            MEC_ContactRecord r{};
            r.storage = 2;
            std::snprintf(r.name, sizeof r.name, "Contact %d", i);
            std::strcpy(r.numbers[0].number, PcNumber(i).c_str());
            std::strcpy(r.numbers[1].number, ("030" + std::to_string(2000000 + i)).c_str());
            if (MEC_NewContact(&r) != 0)
                return false;
        }
        sizes = std::make_unique<TBLSet>();
        calls = MakeEnginePhonebook(*sizes);
        store = std::make_unique<TBL_pb>(*calls);
        return store->ContactCount(2) == kPcContacts && store->LoadContacts(0) == 0;
    }
};

Phonebook& Shared()
{
    static Phonebook phonebook;
    static const bool opened = phonebook.Open();
    (void)opened;
    return phonebook;
}

void BM_StoreReadsFullSim(benchmark::State& state)
{
    Phonebook& pb = Shared();
    if (!pb.store) {
        state.SkipWithError("the engine did not start against the card");
        return;
    }
    for (auto _ : state) {
        if (pb.store->LoadContacts(0) != 0)
            state.SkipWithError("reading the SIM failed");
    }
    state.counters["contacts"] = double(pb.store->ContactCount(0));
}
BENCHMARK(BM_StoreReadsFullSim)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_StoreReadsPcContacts(benchmark::State& state)
{
    Phonebook& pb = Shared();
    if (!pb.store) {
        state.SkipWithError("the engine did not start against the card");
        return;
    }
    for (auto _ : state) {
        if (pb.store->LoadContacts(2) != 0)
            state.SkipWithError("reading the PC failed");
    }
    state.counters["contacts"] = double(pb.store->ContactCount(2));
}
BENCHMARK(BM_StoreReadsPcContacts)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_NamesForIncomingNumbers(benchmark::State& state)
{
    Phonebook& pb = Shared();
    if (!pb.store) {
        state.SkipWithError("the engine did not start against the card");
        return;
    }
    std::vector<std::string> incoming;
    for (int i = 0; i < kIncoming; ++i)
        incoming.push_back(i % 2 ? "+49170" + std::to_string(1000000 + i) : "+4940" + std::to_string(5000000 + i));
    std::int64_t named = 0;
    for (auto _ : state) {
        named = 0;
        for (const std::string& number : incoming)
            named += pb.store->LookupName(number).empty() ? 0 : 1;
        // A change makes the next look-up index the storage again.
        state.PauseTiming();
        pb.store->LoadContacts(2);
        state.ResumeTiming();
    }
    state.counters["numbers"] = double(kIncoming);
    state.counters["named"] = double(named);
}
BENCHMARK(BM_NamesForIncomingNumbers)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
