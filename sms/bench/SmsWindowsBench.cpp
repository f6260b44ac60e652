// The SMS folders window over 5 000 messages in the PC store: opening the list (the store
// walked, the rows made, sorted newest first and drawn), sorting the rows alone, and a search
// over number, name and text. The messages are in a scratch db.dat, read by the running
// engine's store as the program reads them.
#include "EngineHarness.h"
#include "PcMessageSeed.h"

#include "engine/bridge/Bl_startup.h"
#include "sms/SmsArea.h"
#include "sms/SmsListRules.h"
#include "sms/SmsStoreAccess.h"
#include "sms/SmsTableModel.h"
#include "sms/Ui_smslistfrm.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

constexpr int kMessages = 5000;

struct Windows {
    QWidget panel;
    SmsArea area{RealSmsStore()};
    TFrmSmsList* list = nullptr;

    Windows()
    {
        panel.resize(640, 324);
        list = new TFrmSmsList(&panel, area);
        area.SetWindows(nullptr, list, nullptr, nullptr);
        panel.show();
        list->show();
    }
};

Windows& windows()
{
    static Windows w;
    return w;
}

} // namespace

static void BM_OpenTheFolderOfFiveThousand(benchmark::State& state)
{
    TFrmSmsList& list = *windows().list;
    for (auto _ : state) {
        list.ShowView({SmsBox::All, SmsStorage::Pc});
        benchmark::DoNotOptimize(list.grab());
    }
    if (list.Model().rowCount() != kMessages)
        state.SkipWithError("the list does not show 5000 messages");
}
BENCHMARK(BM_OpenTheFolderOfFiveThousand)->Unit(benchmark::kMillisecond);

static void BM_OpenTheInbox(benchmark::State& state)
{
    TFrmSmsList& list = *windows().list;
    for (auto _ : state) {
        list.ShowView({SmsBox::Inbox, SmsStorage::Pc});
        benchmark::DoNotOptimize(list.grab());
    }
}
BENCHMARK(BM_OpenTheInbox)->Unit(benchmark::kMillisecond);

static void BM_SortFiveThousandRows(benchmark::State& state)
{
    const std::vector<SmsRow> rows = LoadRows(RealSmsStore(), {SmsBox::All, SmsStorage::Pc});
    for (auto _ : state) {
        std::vector<SmsRow> sorted = rows;
        SortByTime(sorted, true);
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(BM_SortFiveThousandRows)->Unit(benchmark::kMillisecond);

static void BM_SearchFiveThousand(benchmark::State& state)
{
    TFrmSmsList& list = *windows().list;
    list.ShowView({SmsBox::All, SmsStorage::Pc});
    int flip = 0;
    for (auto _ : state)
        list.Edit_Search->setText((flip++ % 2) ? QStringLiteral("+491701000123") : QStringLiteral("message 4"));
    list.Edit_Search->clear();
}
BENCHMARK(BM_SearchFiveThousand)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    EngineHarness engine;
    engine.UseNoCard();
    if (!SeedPcMessages(engine.Dir().file("db.dat"), kMessages))
        return 1;
    BL_Startup(0, 400, 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BL_Shutdown();
    return 0;
}
