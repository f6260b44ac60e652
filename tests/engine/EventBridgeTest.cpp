/*
 * Drives the bridge's engine callbacks and checks what the registered window receives. Each
 * callback runs on a thread of its own. The engine's buffer is overwritten after the callback
 * returns, and only then are posted messages delivered, so a payload matches only if the bridge
 * copied it before returning. The fixture starts the bridge and registers the recorder as both
 * application and main window. It also installs a counting stop hook and points the app.ini path
 * into a temporary directory. The destructor undoes each of these and deletes the root.
 */
#include "FakeEngine.h"
#include "BridgePayload.h"

#include "engine/AppStates.h"
#include "engine/TBL_base.h"
#include "engine/bridge/Bl_callbacks.h"
#include "engine/bridge/Bl_startup.h"
#include "platform/core/ProfileIni.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

namespace {

// A global, because the lambda handed to BL_SetStateRetryStop captures nothing and so cannot reach
// the fixture.
int g_stateRetryStops = 0;

// The engine's business-logic root with a main window and an application window.
class EventBridge : public testing::Test {
protected:
    EventBridge()
    {
        ReadBridgePayloads(m_window);
        BL_Startup(0, 400, 0);
        BL_RegisterAppHandle(&m_window, 0);
        BL_SetMainWindow(&m_window);
        BL_SetStateRetryStop([] { ++g_stateRetryStops; });
        g_stateRetryStops = 0;
        BL_SetAppIniPath(appIni());
    }

    ~EventBridge() override
    {
        BL_SetMainWindow(nullptr);
        BL_SetStateRetryStop(nullptr);
        BL_SetAppIniPath("app.ini");
        delete g_blBase.exchange(nullptr);
    }

    std::string appIni() const { return m_dir.filePath("app.ini").toStdString(); }

    // Fires a callback on a thread of its own, as the engine does, and waits for it to end.
    static void fireOnEngineThread(const std::function<void()>& callback)
    {
        // Joining means the callback has finished, and anything it posted is queued, before the
        // test overwrites the source buffer.
        std::thread(callback).join();
    }

    FakeEngine m_engine;
    MessageRecorder m_window;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(EventBridge, CallbackOnAnEngineThreadArrivesOnTheUiThreadWithItsOwnCopy)
{
    struct Row {
        const char* name;
        std::function<void(char* source)> fire;
        UINT msg;
        std::string payload;
    };
    const Row rows[] = {
        {"system type", [](char* s) { BL_OnZpasNotify(s); }, WM_ZPAS_NOTIFY, "WCDMA"},
        {"incoming call", [](char* s) { BL_OnCallComing(s); }, WM_CALL_COMING, "WCDMA"},
        {"delivery report", [](char* s) { HandleSendReport(3, s, s); }, WM_SMS_SEND_REPORT, "3|WCDMA|WCDMA"},
        {"class-0 message", [](char* s) { HandleFlashSms(s, s); }, WM_SMS_ARRIVE_CLASS0, "WCDMA|WCDMA"},
        {"registration notice",
         [](char* s) {
             MEC_RegistrationNotice notice = {};
             std::strcpy(notice.operatorName, s);
             BL_OnZdonNotify(&notice);
         },
         WM_ZDON_NOTIFY, "WCDMA"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_window.received.clear();
        // A fresh writable buffer for each row, since the callbacks take char*.
        char source[] = "WCDMA";
        fireOnEngineThread([&] { row.fire(source); });
        std::strcpy(source, "gone"); // the engine reuses its buffer once the callback returns

        MessageRecorder::deliverPosted();
        ASSERT_EQ(m_window.received.size(), 1u);
        EXPECT_EQ(m_window.received[0].msg, row.msg);
        EXPECT_TRUE(m_window.received[0].onUiThread);
        EXPECT_EQ(m_window.received[0].payload, row.payload);
    }
}

TEST_F(EventBridge, CardStateOneOrTwoPostsTheDeviceStateAndRemovalRearmsTheFirstConnection)
{
    struct Row {
        std::uint8_t state;
        std::vector<DeviceState> deviceStates;
        int stops;
        int firstConnect; // -1: app.ini not written
    };
    // Only states 1 and 2 post a device state. State 2 also calls the stop hook once and writes 1
    // under the first-connect key. States 0, 3 and 255 do nothing at all.
    const Row rows[] = {
        {1, {DeviceState::CardFound}, 0, -1},
        {2, {DeviceState::NoCard}, 1, 1},
        {0, {}, 0, -1},
        {3, {}, 0, -1},
        {255, {}, 0, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.state));
        m_window.received.clear();
        g_stateRetryStops = 0;
        // With app.ini removed, reading back the -1 default shows that the row wrote nothing.
        std::remove(appIni().c_str());

        fireOnEngineThread([&] { BL_OnMeStateChanged(row.state); });
        MessageRecorder::deliverPosted();

        std::vector<DeviceState> deviceStates;
        for (const auto& message : m_window.received) {
            EXPECT_EQ(message.msg, WM_DEVICE_STATE);
            deviceStates.push_back(StateOfMessage<DeviceState>(message.wParam));
        }
        EXPECT_EQ(deviceStates, row.deviceStates);
        EXPECT_EQ(g_stateRetryStops, row.stops);
        EXPECT_EQ(platform::GetPrivateProfileInt("first connect to the internet", "yes", -1, appIni()),
                  row.firstConnect);
    }
}

TEST_F(EventBridge, ReportAndFlashTextsAreCutToTheirFieldsAndTerminated)
{
    const std::string a40(40, 'a');
    const std::string t200(200, 't');
    const std::string a31e = std::string(31, 'a') + "\xC3\xA9"; // 'é' would end at byte 33
    struct Row {
        const char* name;
        std::function<void()> fire;
        std::string payload;
    };
    // Report numbers and flash senders are cut to 32 bytes, report times to 23 and flash texts to
    // 160. In the a31e row the two-byte character would end at byte 33, so it is dropped whole,
    // leaving 31 bytes. Null texts become empty fields.
    const Row rows[] = {
        {"report number", [&] { HandleSendReport(0, a40.c_str(), "t"); },
         "0|" + std::string(32, 'a') + "|t"},
        {"report time", [&] { HandleSendReport(1, "n", t200.c_str()); },
         "1|n|" + std::string(23, 't')},
        {"report number not split inside a character", [&] { HandleSendReport(2, a31e.c_str(), ""); },
         "2|" + std::string(31, 'a') + "|"},
        {"report without texts", [] { HandleSendReport(4, nullptr, nullptr); }, "4||"},
        {"flash sender", [&] { HandleFlashSms(a40.c_str(), "x"); }, std::string(32, 'a') + "|x"},
        {"flash text", [&] { HandleFlashSms("n", t200.c_str()); }, "n|" + std::string(160, 't')},
        {"flash without texts", [] { HandleFlashSms(nullptr, nullptr); }, "|"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_window.received.clear();
        row.fire();
        MessageRecorder::deliverPosted();
        ASSERT_EQ(m_window.received.size(), 1u);
        EXPECT_EQ(m_window.received[0].payload, row.payload);
    }
}

// With the application handle unregistered and no main window, neither a text callback, a flash
// message nor state 1, which posts otherwise, reaches the window.
TEST_F(EventBridge, NothingIsPostedWithoutARegisteredWindow)
{
    BL_RegisterAppHandle(&m_window, 1);
    BL_SetMainWindow(nullptr);

    BL_OnZpasNotify("WCDMA");
    HandleFlashSms("n", "t");
    BL_OnMeStateChanged(1);
    MessageRecorder::deliverPosted();
    EXPECT_TRUE(m_window.received.empty());
}
