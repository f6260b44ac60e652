// The SMS folders window over 5 000 messages in the PC store: opening the list (the store
// walked, the rows made, sorted newest first and drawn), sorting the rows alone, and a search
// over number, name and text. The messages are in a scratch db.dat, read by the running
// engine's store as the program reads them.
#include "devengine/db/EngineDatabase.h"
#include "devengine/db/PcMessages.h"
#include "devengine/devctl.h"
#include "engine/bridge/Bl_startup.h"
#include "sms/SmsArea.h"
#include "sms/SmsListRules.h"
#include "sms/SmsStoreAccess.h"
#include "sms/SmsTableModel.h"
#include "sms/Ui_smslistfrm.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kMessages = 5000;

fs::path scratch()
{
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "sms-windows-bench-XXXXXX").string();
        return fs::path(::mkdtemp(pattern.data()));
    }();
    return dir;
}

// 5 000 received, sent and draft messages of 400 numbers over two years, in one transaction.
bool fillPcStore(const std::string& path)
{
    std::string error;
    auto db = devengine::EngineDatabase::open(path, &error);
    if (!db)
        return false;
    std::mt19937 random(5);
    sqlite3_exec(db->handle(), "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < kMessages; ++i) {
        MEC_EngineSmsRecord r{};
        r.size = sizeof r;
        r.storage = 2;
        r.stat = std::uint8_t(i % 10 < 6 ? 1 + i % 2 : i % 10 < 9 ? 3 : 4);
        r.coding = MEC_SMS_CODING_GSM7;
        const std::string number = "+49170" + std::to_string(1000000 + i % 400);
        std::strcpy(r.stat <= 2 ? r.sender : r.recipient, number.c_str());
        std::uint16_t* time = r.stat <= 2 ? r.receivedTime : r.storedTime;
        time[0] = std::uint16_t(2025 + random() % 2);
        time[1] = std::uint16_t(1 + random() % 12);
        time[2] = std::uint16_t(1 + random() % 28);
        time[3] = std::uint16_t(random() % 24);
        time[4] = std::uint16_t(random() % 60);
        time[5] = std::uint16_t(random() % 60);
        const std::string text = "Message " + std::to_string(i) + ": the parcel arrives between 10:00 and 12:00.";
        std::memcpy(r.text, text.data(), text.size());
        r.length = std::uint8_t(text.size());
        if (!devengine::insertPcMessage(db->handle(), r))
            return false;
    }
    return sqlite3_exec(db->handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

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
    const std::string database = (scratch() / "db.dat").string();
    if (!fillPcStore(database))
        return 1;
    MEC_SetDatabasePath(database.c_str());
    MEC_SetDevice("/nonexistent/modem");
    BL_Startup(0, 400, 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BL_Shutdown();
    MEC_SetDatabasePath("");
    fs::remove_all(scratch());
    return 0;
}
