/*
 * Checks the bridge's startup, shutdown and registration against a fake engine that records each
 * call. A first startup calls the engine, creates the global root, reads the field sizes of three
 * storages, loads the PC messages and installs five callbacks, in that order. It does so whatever
 * the engine answers. A second startup calls only the engine. The fixture's destructor deletes any
 * root a test left, so every test begins without one.
 */
#include "FakeEngine.h"
#include "BridgePayload.h"

#include "engine/TBL_base.h"
#include "engine/bridge/Bl_callbacks.h"
#include "engine/bridge/Bl_startup.h"

#include <gtest/gtest.h>

namespace {

class EngineStartup : public testing::Test {
protected:
    // Takes the pointer out of the global before deleting it, so g_blBase is already null when the
    // root is freed.
    ~EngineStartup() override { delete g_blBase.exchange(nullptr); }

    FakeEngine m_engine;
};

// Field sizes are asked for storage 2 first, then 0, then 1.
const std::vector<std::string> StartupCalls = {
    "Startup 0 400 0",
    "GetFieldSizes size 762 storage 2",
    "GetFieldSizes size 762 storage 0",
    "GetFieldSizes size 762 storage 1",
    "LoadMessages 2",  // the SMS store reads the PC storage before the callbacks are in place
    "SetCallBackSmsArriveNew 0",
    "SetCallBackSmsSendReportArrive 0",
    "SetCallBackCallCallComing 0",
    "SetCallBackZpasNotify 0",
    "SetCallBackSmsArriveClass0 0",
};

} // namespace

TEST_F(EngineStartup, StartsTheEngineFirstAndCreatesTheRootWhateverItAnswers)
{
    // A no-card answer still yields a root and the full sequence, and BL_Startup returns the
    // engine's own result.
    for (int engineResult : {0, int(MEC_ERR_NO_CARD)}) {
        SCOPED_TRACE(engineResult);
        // Each row starts without a root, so the whole first-startup sequence runs again.
        delete g_blBase.exchange(nullptr);
        m_engine.calls.clear();
        m_engine.startupResult = engineResult;

        EXPECT_EQ(BL_Startup(0, 400, 0), engineResult);
        EXPECT_NE(g_blBase.load(), nullptr);
        EXPECT_EQ(m_engine.calls, StartupCalls);
    }
}

TEST_F(EngineStartup, RegistersTheBridgeCallbacks)
{
    BL_Startup(0, 400, 0);
    EXPECT_EQ(m_engine.smsArriveNew, &BL_OnSmsArriveNew);
    EXPECT_EQ(m_engine.smsSendReport, &HandleSendReport);
    EXPECT_EQ(m_engine.callComing, &BL_OnCallComing);
    EXPECT_EQ(m_engine.zpasNotify, &BL_OnZpasNotify);
    EXPECT_EQ(m_engine.smsArriveClass0, &HandleFlashSms);
}

TEST_F(EngineStartup, SecondStartupStillStartsTheEngineThenCreatesNothing)
{
    BL_Startup(0, 400, 0);
    TBL_base* first = g_blBase;
    m_engine.calls.clear();

    // The engine is still started, but BL_Startup answers already-started instead of the engine's
    // result and keeps the first root.
    EXPECT_EQ(BL_Startup(0, 400, 0), BL_ERR_ALREADY_STARTED);
    EXPECT_EQ(m_engine.calls, std::vector<std::string>{"Startup 0 400 0"});
    EXPECT_EQ(g_blBase.load(), first);
}

TEST_F(EngineStartup, ShutdownDestroysTheRootOnlyWhenTheEngineStops)
{
    struct Row {
        int engineResult;
        bool rootKept;
    };
    // Rows run in order on one root. The timeout row leaves the root and its set for the 0x10000
    // row, which destroys it. The last row then needs a fresh startup.
    const Row rows[] = {{MEC_ERR_TIMEOUT, true}, {0x10000, false}, {0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.engineResult);
        if (!g_blBase)
            BL_Startup(0, 400, 0);
        TBL_base* base = g_blBase;
        TBLSet* set = base->m_set;
        m_engine.shutdownResult = row.engineResult;

        EXPECT_EQ(BL_Shutdown(), row.engineResult);
        if (row.rootKept) {
            EXPECT_EQ(g_blBase.load(), base);
            EXPECT_EQ(base->m_set, set);
        } else {
            EXPECT_EQ(g_blBase.load(), nullptr);
        }
    }
}

TEST_F(EngineStartup, RegisterAppHandleStoresTheWindowUnlessUnregistering)
{
    BL_Startup(0, 400, 0);
    MessageRecorder window;
    ReadBridgePayloads(window);
    struct Row {
        int unregister;
        HWND stored;
    };
    // Unregistering clears the stored window, yet the engine is handed the window in both rows and
    // its result comes back unchanged.
    const Row rows[] = {{0, &window}, {1, nullptr}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.unregister);
        m_engine.calls.clear();
        m_engine.registerResult = 7 + row.unregister;

        EXPECT_EQ(BL_RegisterAppHandle(&window, row.unregister), 7 + row.unregister);
        EXPECT_EQ(g_blBase.load()->m_appWindow.load(), row.stored);
        EXPECT_EQ(m_engine.registeredWindow, &window);
        EXPECT_EQ(m_engine.calls,
                  std::vector<std::string>{"RegisterAppHandle " + std::to_string(row.unregister)});
    }
}

TEST_F(EngineStartup, EngineMessagesReachTheWindowThroughTheInstalledSink)
{
    MessageRecorder window;
    ReadBridgePayloads(window);
    // Send returns the window's answer of 255 at once. Post only reports success, and its message
    // arrives when deliverPosted runs.
    window.answer = [](WPARAM) { return LRESULT{255}; };
    BL_InstallMessageSink();
    ASSERT_NE(m_engine.post, nullptr);
    ASSERT_NE(m_engine.send, nullptr);

    EXPECT_EQ(m_engine.send(&window, WM_ENGINE_USSD_DATA, 0, 0), 255);
    EXPECT_NE(m_engine.post(&window, WM_ENGINE_SIM_STATUS, 2, 0), 0);
    MessageRecorder::deliverPosted();

    ASSERT_EQ(window.received.size(), 2u);
    EXPECT_EQ(window.received[0].msg, WM_ENGINE_USSD_DATA);
    EXPECT_EQ(window.received[1].msg, WM_ENGINE_SIM_STATUS);
    EXPECT_EQ(window.received[1].wParam, 2u);
}
