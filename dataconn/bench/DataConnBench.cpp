// The statistics page over 6400 stored connections (load from the engine's database, rows,
// sort by a column, total) and the once-a-second traffic update (counters read from the
// interface's files, the arithmetic and the texts).
#include "EngineHarness.h"

#include "dataconn/ConnStats.h"
#include "dataconn/ConnectionTexts.h"
#include "dataconn/Ui_dataconnectlog.h"
#include "engine/callrecords/TBL_Cr.h"
#include "platform/dialup/PppSystem.h"

#include <QApplication>
#include <QDateEdit>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Creates one temporary directory on the first call, from the mkdtemp pattern, and returns it to
// every later caller. main removes it at the end.
fs::path scratch()
{
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "dataconn-bench-XXXXXX").string();
        return fs::path(::mkdtemp(pattern.data()));
    }();
    return dir;
}

void fillLog(int entries)
{
    // Each entry ends 300 seconds before the previous one and lasts 120 seconds. Entry i sent
    // i*1000 and received i*7000 bytes, so entry 3 has 3000 and 21000. Its address is
    // 10.64.(i/250).(i%250), so entry 251 gets 10.64.1.1.
    const QDateTime end(QDate(2026, 4, 30), QTime(12, 0));
    for (int i = 0; i < entries; ++i) {
        PendingConnection c;
        c.endTime = end.addSecs(-i * 300);
        c.durationSeconds = 120;
        c.userName = QStringLiteral("web");
        c.bytesSent = std::uint64_t(i) * 1000;
        c.bytesReceived = std::uint64_t(i) * 7000;
        c.ipAddress = QStringLiteral("10.64.%1.%2").arg(i / 250).arg(i % 250);
        TBL_Cr::SaveLogEntry(BuildLogEntry(c));
    }
}

void BM_StatisticsPage6400Rows(benchmark::State& state)
{
    TDataLogForm form(nullptr);
    // 6400 entries spaced 300 seconds apart span about 22 days before the end time, so this range
    // holds all of them.
    form.dtpFrom()->setDate(QDate(2026, 1, 1));
    form.dtpTo()->setDate(QDate(2026, 12, 31));
    for (auto _ : state) {
        form.StatButtonClick();
        // Sorting is part of each timed iteration, together with the reload and the total.
        form.ListViewDataLog()->sortByColumn(3, Qt::DescendingOrder);
        benchmark::DoNotOptimize(form.Table().TotalReceived());
    }
    state.counters["rows"] = double(form.ListViewDataLog()->topLevelItemCount());
}
BENCHMARK(BM_StatisticsPage6400Rows)->Unit(benchmark::kMillisecond);

void BM_OneSecondUpdate(benchmark::State& state)
{
    platform::dialup::PppPaths paths;
    paths.netRoot = (scratch() / "net").string();
    fs::create_directories(scratch() / "net/ppp0/statistics");
    // The counter files are written once, so every iteration reads the same byte counts.
    std::ofstream(scratch() / "net/ppp0/statistics/tx_bytes") << "123456789\n";
    std::ofstream(scratch() / "net/ppp0/statistics/rx_bytes") << "987654321\n";
    ConnStats stats;
    ResetStatistics(stats, 0);
    std::int64_t now = 0;
    for (auto _ : state) {
        // The clock moves by 1000 per iteration, matching the once-a-second update.
        now += 1000;
        const auto counters = platform::dialup::ReadInterfaceCounters(paths, "ppp0");
        UpdateStatistics(stats, counters->sent, counters->received, now);
        benchmark::DoNotOptimize(TrafficText(stats.sentKB + stats.receivedKB));
        benchmark::DoNotOptimize(FormatDuration(stats.durationSeconds));
        benchmark::DoNotOptimize(RateText(stats.receiveRate));
    }
}
BENCHMARK(BM_OneSecondUpdate)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets the widgets run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    EngineHarness engine;
    engine.UseNoCard();
    engine.Start();
    // The log is filled up to the table's capacity once, before any benchmark runs, so the
    // statistics page loads a full table.
    fillLog(int(StatisticsTable::kCapacity));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    fs::remove_all(scratch());
    return 0;
}
