// The SMS side of the engine: decoding 10 000 PDUs of the mix a busy inbox holds, and reading
// 5 000 messages of the PC storage out of db.dat.
#include "devengine/db/EngineDatabase.h"
#include "devengine/db/PcMessages.h"
#include "devengine/sms/Pdu.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace sms = devengine::sms;

namespace {

// Encodes `count` deliver PDUs to hex so that the benchmark loop measures decoding only. Each i
// gives a distinct originator and a seconds value of i % 60.
std::vector<std::string> inboxPdus(int count)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        sms::SmsDeliver d;
        d.serviceCentre = {sms::Address::Kind::International, "+8613800100500"};
        d.originator = {sms::Address::Kind::International, "+86139" + std::to_string(10000000 + i)};
        d.serviceCentreTime = {2026, 12, 13, 9, 30, i % 60, 32};
        // Every third message (i = 0, 3, 6, ...) is UCS2; the others keep the alphabet that
        // SmsDeliver starts with.
        if (i % 3 == 0) {
            d.userData.alphabet = sms::Alphabet::Ucs2;
            d.userData.text = "您的账户余额为 12.50 元，感谢使用。";
        } else {
            d.userData.text = "Meeting moved to 10:30 in room [B] - bring the €20 you owe me";
        }
        // Every fourth message carries a concatenation header. For i = 8 its first value is 8, the
        // count is 3 and the part is 8 % 3 + 1 = 3.
        if (i % 4 == 0)
            d.userData.concatenation = sms::Concatenation{std::uint16_t(i % 256), 3, std::uint8_t(i % 3 + 1), false};
        // Only the hex text is kept; the benchmark decodes it back.
        out.push_back(sms::encodeDeliver(d)->hex);
    }
    return out;
}

} // namespace

static void BM_DecodeTenThousandPdus(benchmark::State& state)
{
    // Built before the timed loop, so encoding is not measured.
    const std::vector<std::string> pdus = inboxPdus(10000);
    for (auto _ : state) {
        for (const std::string& pdu : pdus)
            benchmark::DoNotOptimize(sms::decodePdu(pdu, sms::Direction::FromCentre));
    }
    // Each iteration decodes all 10 000 PDUs, so the reported rate counts PDUs per second.
    state.SetItemsProcessed(state.iterations() * std::int64_t(pdus.size()));
}
BENCHMARK(BM_DecodeTenThousandPdus)->Unit(benchmark::kMillisecond);

static void BM_ReadFiveThousandPcMessages(benchmark::State& state)
{
    const auto path = std::filesystem::temp_directory_path() / "modemdesk-sms-bench.dat";
    // Any file from an earlier run is removed first, so open creates a fresh database with the
    // newest schema.
    std::filesystem::remove(path);
    std::string error;
    auto db = devengine::EngineDatabase::open(path.string(), &error);
    if (!db) {
        state.SkipWithError(error.c_str());
        return;
    }
    // One transaction around all 5 000 inserts, so they are committed together instead of one by
    // one.
    sqlite3_exec(db->handle(), "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < 5000; ++i) {
        // Zero-initialised: only the size, storage 2, stat 1, text coding, sender, year and text
        // are set.
        MEC_EngineSmsRecord r{};
        r.size = sizeof r;
        r.storage = 2;
        r.stat = 1;
        r.coding = MEC_SMS_CODING_TEXT;
        std::strcpy(r.sender, "+8613912345678");
        r.receivedTime[0] = 2026;
        std::strcpy(reinterpret_cast<char*>(r.text), "A message kept on the PC, long enough to be a real one.");
        devengine::insertPcMessage(db->handle(), r);
    }
    sqlite3_exec(db->handle(), "COMMIT", nullptr, nullptr, nullptr);
    // Only the loading of the stored messages is timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(devengine::loadPcMessages(db->handle()));
    // Closes the connection before the file is removed.
    db.reset();
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadFiveThousandPcMessages)->Unit(benchmark::kMillisecond);
