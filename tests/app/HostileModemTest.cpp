// The program's start-up and signal poll against a modem that misbehaves: it drops, garbles or
// refuses single answers, stays silent, floods reports, vanishes and comes back. Once it behaves
// the card reaches its state; meanwhile the UI thread never waits on it past the limit, the card
// calls waiting for the worker stay few, and the exit takes at most two seconds.
#include "MainTestSupport.h"

#include "HostileModem.h"
#include "SettleCardCalls.h"
#include "UiWaitClock.h"

#include "app/Ui_mainfrm.h"
#include "app/status/StatusPanel.h"
#include "engine/card/CardWorker.h"
#include "ui_common/ScriptedDialogService.h"
#include "ui_common/TResStringManager.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using DS = DeviceState;
using Fault = HostileModem::Fault;

constexpr auto kUiWaitLimit = 50ms;
constexpr auto kExitLimit = 2000ms;
// Card calls waiting for the worker at any one time: a handful per part, however long the modem
// takes.
constexpr std::size_t kMostWaitingCalls = 8;

// Something the modem does once the clock reaches its time.
struct Misdeed {
    std::chrono::seconds at;
    std::function<void(HostileModem&)> act;
    // A spoiled answer: the command, which the program must ask again after its nth answer.
    const char* command = nullptr;
    int nth = 0;
};

struct HostileCase {
    const char* name;
    std::vector<Misdeed> misdeeds;
};

void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.name;
}

Misdeed Spoil(const char* command, int nth, Fault fault)
{
    return {0s, [=](HostileModem& modem) { modem.Spoil(command, nth, fault); }, command, nth};
}

// Fires the main window's card timers each time their interval has passed on the clock.
class ClockTimers {
public:
    struct Timer {
        std::function<bool()> active;
        std::function<int()> interval;
        std::function<void()> tick;
        std::optional<platform::Clock::TimePoint> due;
    };

    void Add(Timer timer) { m_timers.push_back(std::move(timer)); }
    void Step(platform::Clock::TimePoint now)
    {
        for (Timer& timer : m_timers) {
            if (!timer.active()) {
                timer.due.reset();
                continue;
            }
            const auto interval = std::chrono::milliseconds(timer.interval());
            if (!timer.due) {
                timer.due = now + interval;
            } else if (now >= *timer.due) {
                timer.tick();
                timer.due = now + interval;
            }
        }
    }

private:
    std::vector<Timer> m_timers;
};

class HostileModemTest : public testing::TestWithParam<HostileCase> {
protected:
    HostileModemTest()
        : m_texts(StringTable{{1042, QStringLiteral("Exit?")}})
    {
        SetResStringManager(&m_texts);
        m_clock.SetSettle([this] { AwaitRestingThreads(); });
        m_engine.UseLinks(m_modem.Links());
        CardWorker::Instance().ResetMostWaiting();
    }
    ~HostileModemTest() override
    {
        m_mainform.reset();
        SetResStringManager(nullptr);
    }

    void StartProgram()
    {
        m_mainform = std::make_unique<TMainform>();
        DeviceStateMachine& machine = m_mainform->StateMachine();
        const std::pair<QTimer*, void (DeviceStateMachine::*)()> machineTimers[] = {
            {&machine.Timer_StateRetry, &DeviceStateMachine::Timer_StateRetryTimer},
            {&machine.Timer_SimBusy, &DeviceStateMachine::Timer_SimBusyTimer},
            {&machine.Timer_SimState, &DeviceStateMachine::Timer_SimStateTimer},
            {&machine.Timer_CardSettings, &DeviceStateMachine::Timer_CardSettingsTimer},
        };
        for (const auto& [timer, tick] : machineTimers) {
            m_timers.Add({[timer = timer] { return timer->isActive(); }, [timer = timer] { return timer->interval(); },
                          [&machine, tick = tick] { (machine.*tick)(); }, {}});
        }
        StatusPanel& status = m_mainform->Status();
        m_timers.Add({[&status] { return status.IsSignalPollRunning(); }, [&status] { return status.SignalPollInterval(); },
                      [&status] { status.Timer_RSSITimer(); }, {}});
    }

    DeviceState State() const { return m_mainform->GetDeviceState(); }

    // Moves the clock on in small steps, with the modem's misdeeds at their times and the timers
    // firing, until pred holds. The engine's own threads (its events, the card watch) may take
    // real time for a step, writing a file say, while the clock runs on: so the program is given
    // as much clock time as it needs, and the test gives up only after a long real time.
    bool RunUntil(const std::function<bool()>& pred)
    {
        QElapsedTimer real;
        real.start();
        while (!pred()) {
            if (real.elapsed() > 60000)
                return false;
            m_clock.advance(100ms);
            for (auto it = m_misdeeds.begin(); it != m_misdeeds.end();) {
                if (m_clock.now() - m_started >= it->at) {
                    it->act(m_modem);
                    it = m_misdeeds.erase(it);
                } else {
                    ++it;
                }
            }
            m_timers.Step(m_clock.now());
            if (!Settle())
                return false;
        }
        return true;
    }

    // Lets every thread do what it can before the clock moves on: the card worker has run out of
    // calls or waits for the time, the modem has answered what it will answer, and the UI thread
    // has handled what came of it. Waits for them, never sleeps.
    bool Settle()
    {
        QElapsedTimer real;
        real.start();
        for (;;) {
            platform::ProcessPendingMessages();
            if (Resting()) {
                platform::ProcessPendingMessages();
                return true;
            }
            if (real.elapsed() > 10000)
                return false;
            std::this_thread::yield();
        }
    }

    bool Resting()
    {
        const std::thread::id worker = CardWorker::Instance().ThreadId();
        return (CardWorker::Instance().Idle() || m_clock.WaitingForTime(worker)) && !m_modem.Answering();
    }

    // For a wait of the UI thread itself, which cannot handle events meanwhile.
    void AwaitRestingThreads()
    {
        QElapsedTimer real;
        real.start();
        while (!Resting() && real.elapsed() < 10000)
            std::this_thread::yield();
    }

    bool InService()
    {
        return State() == DS::Ready && m_mainform->Status().SignalLevel() > 0;
    }

    struct ClockInstall {
        explicit ClockInstall(platform::Clock& clock) { platform::setClock(&clock); }
        ~ClockInstall() { platform::setClock(nullptr); }
    };

    UiWaitClock m_clock;
    ClockInstall m_install{m_clock};
    EngineHarness m_engine;
    HostileModem m_modem{"ready"};
    TResStringManager m_texts;
    ScriptedDialogService m_dialogs;
    std::unique_ptr<TMainform> m_mainform;
    ClockTimers m_timers;
    std::vector<Misdeed> m_misdeeds;
    platform::Clock::TimePoint m_started;
};

// The same program against a modem that behaves.
class SignalPollTest : public HostileModemTest {};

// Each tick of the signal poll reads the registration from the modem once: the network's part
// comes with it, so an idle program asks the card no more than it needs.
TEST_F(SignalPollTest, ReadsTheRegistrationOncePerTick)
{
    m_started = m_clock.now();
    StartProgram();
    ASSERT_TRUE(RunUntil([&] { return InService(); }));
    for (int tick = 1; tick <= 2; ++tick) {
        const int quality = m_modem.Sent("AT+CSQ");
        const int circuit = m_modem.Sent("AT+CREG?");
        const int packet = m_modem.Sent("AT+CGREG?");
        m_mainform->Status().RunSignalPollTick();
        // The tick's reads run one after another: all of them, not only the first, are waited for.
        SettleCardCalls();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(m_modem.Sent("AT+CSQ"), quality + 1) << "tick " << tick;
        EXPECT_EQ(m_modem.Sent("AT+CREG?"), circuit + 1) << "tick " << tick;
        EXPECT_EQ(m_modem.Sent("AT+CGREG?"), packet + 1) << "tick " << tick;
        EXPECT_GT(m_mainform->Status().SignalLevel(), 0);
        EXPECT_FALSE(m_mainform->Status().NetworkTypeText().isEmpty());
    }
}

TEST_P(HostileModemTest, CardReachesItsStateAndTheWindowNeverWaits)
{
    m_misdeeds = GetParam().misdeeds;
    m_started = m_clock.now();
    // What the modem does from the start is in place before the program starts.
    RunUntil([&] { return std::none_of(m_misdeeds.begin(), m_misdeeds.end(), [](const Misdeed& m) { return m.at == 0s; }); });
    StartProgram();

    EXPECT_TRUE(RunUntil([&] { return m_misdeeds.empty() && InService(); }))
        << "state " << StateNumber(State()) << ", signal level " << m_mainform->Status().SignalLevel()
        << ", start result " << m_mainform->EngineStartResult() << ", worker idle " << CardWorker::Instance().Idle()
        << ", sent " << m_modem.SentCounts() << ", clock run " << std::chrono::duration_cast<std::chrono::seconds>(m_clock.now() - m_started).count()
        << " s, longest UI wait " << m_clock.LongestUiWait().count() << " ms";
    for (const Misdeed& misdeed : GetParam().misdeeds) {
        if (misdeed.command) {
            EXPECT_GT(m_modem.Sent(misdeed.command), misdeed.nth) << misdeed.command << " is asked again";
        }
    }
    EXPECT_LE(m_clock.LongestUiWait(), kUiWaitLimit);
    EXPECT_LE(CardWorker::Instance().MostWaiting(), kMostWaitingCalls);

    // Closing as a logout does, while the modem has gone silent.
    m_modem.SetSilent(true);
    m_mainform->CloseForSessionEnd();
    const auto closing = m_clock.now();
    m_mainform.reset();
    EXPECT_LE(m_clock.now() - closing, kExitLimit);
}

INSTANTIATE_TEST_SUITE_P(
    Misbehaviours, HostileModemTest,
    testing::Values(
        HostileCase{"answers_well", {}},
        HostileCase{"first_at_refused", {Spoil("AT", 1, Fault::Error)}},
        HostileCase{"mode_read_garbled", {Spoil("AT+CFUN?", 1, Fault::Garble)}},
        HostileCase{"mode_read_dropped", {Spoil("AT+CFUN?", 1, Fault::Drop)}},
        HostileCase{"switch_online_dropped",
                    {{0s, [](HostileModem& m) { m.Card().setRadio(false); }}, Spoil("AT+CFUN=1", 1, Fault::Drop)}},
        HostileCase{"pin_read_refused", {Spoil("AT+CPIN?", 1, Fault::Error)}},
        HostileCase{"pin_read_garbled", {Spoil("AT+CPIN?", 1, Fault::Garble)}},
        HostileCase{"field_sizes_dropped", {Spoil("AT+CPMS?", 1, Fault::Drop), Spoil("AT+CPBS?", 1, Fault::Drop)}},
        HostileCase{"signal_reads_spoiled", {Spoil("AT+CSQ", 1, Fault::Garble), Spoil("AT+CSQ", 2, Fault::Drop),
                                              Spoil("AT+COPS?", 1, Fault::Error)}},
        HostileCase{"silent_for_a_minute",
                    {{0s, [](HostileModem& m) { m.SetSilent(true); }}, {60s, [](HostileModem& m) { m.SetSilent(false); }}}},
        HostileCase{"floods_registration_reports",
                    {{2s, [](HostileModem& m) { m.Flood("+CREG: 1,\"1A2B\",\"0C0D\",2", 20000); }},
                     {8s, [](HostileModem& m) { m.Flood("+CREG: 5,\"1A2B\",\"0C0D\",2", 20000); }}}},
        HostileCase{"vanishes_and_comes_back",
                    {{30s, [](HostileModem& m) { m.Vanish(); }}, {40s, [](HostileModem& m) { m.ComeBack(); }}}}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
