// The main window against the simulated card: start-up, PIN and PUK entry, closing and its
// refusals, suspend and resume, and an engine that finds no card.
#include "MainWindowFixture.h"

#include "app/power/PowerHandler.h"
#include "app/state/StartupPinDialogs.h"
#include "app/status/StatusPanel.h"
#include "app/status/SupplyMonitor.h"
#include "app/tray/TrayIcon.h"
#include "controls/TImImage.h"
#include "devengine/db/EngineDatabase.h"
#include "modemsim/card/Scenario.h"
#include "platform/core/ProfileIni.h"
#include "tests/support/HeldPort.h"
#include "ui_common/Ui_passwd.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <ostream>

namespace {

using DS = DeviceState;

// Fixture for the main window tests; the string table maps the ids the window looks up to short
// texts, so a test identifies a notice by its text, with "%1" filled in by the window with a count
// or a port.
class MainformTest : public MainWindowFixture {
protected:
    MainformTest()
        : MainWindowFixture(StringTable{{1023, QStringLiteral("PIN accepted")},
                                        {1025, QStringLiteral("PIN wrong")},
                                        {1032, QStringLiteral("call")},
                                        {1042, QStringLiteral("Exit?")},
                                        {1052, QStringLiteral("connection")},
                                        {1077, QStringLiteral("China Mobile")},
                                        {1098, QStringLiteral("busy")},
                                        {3196, QStringLiteral("%1 left")},
                                        {9111, QStringLiteral("Port %1 is in use by %2")}})
    {
    }

    // The main window alone, hidden, as far as its start goes without the card's time.
    void Start(const std::string& scenario, const std::function<void(modemsim::SimulatedCard&)>& prepare = {})
    {
        // Opens the given scenario with only the main window, hidden; prepare runs against the
        // simulated card before the window starts, so a test can lock the SIM, unplug the card or
        // point the engine at another port or database.
        OpenMainWindow(scenario, {.windows = false, .shown = Shown::No, .prepareCard = prepare});
    }

    // Runs the card on until it leaves state (the SIM initialises, the watch finds the card).
    bool RunOnFrom(DeviceState state)
    {
        // Each round moves the simulated clock by 500 ms, fires the SIM-state timer by hand while
        // the state is SimAccepted, and drains posted work, so the state advances without real
        // time passing; the result is PumpUntil's, true once the state differs from the starting
        // one.
        return PumpUntil([&] {
            m_sim->Clock().advance(std::chrono::milliseconds(500));
            if (State() == DS::SimAccepted)
                m_mainform->StateMachine().Timer_SimStateTimer();
            Drain();
            return State() != state;
        });
    }
};

TEST_F(MainformTest, StartsUpToReadyWithTheAccountButton)
{
    Start("ready");
    ASSERT_TRUE(RunToReady());
    EXPECT_TRUE(m_mainform->PageButton(TMainform::Account)->isEnabled());
    EXPECT_FALSE(m_mainform->PinDialogs().PinDialog());
}

// A modem of another make: no *MD command, no vendor report, short registration reports.
TEST_F(MainformTest, StandardOnlyCardRunsTheMainPaths)
{
    // The SIM is locked in prepare, so the start stops in PinRequired with the PIN dialog open,
    // and the PIN is entered as a user would.
    Start("standard-only", [](modemsim::SimulatedCard& card) { card.lockSimWithPin(); });
    ASSERT_EQ(State(), DS::PinRequired);
    TPasswordDlg* dialog = m_mainform->PinDialogs().PinDialog();
    ASSERT_TRUE(dialog);
    dialog->Edit_Password1()->setText(QString::fromLatin1(modemsim::Scenario::kPin));
    dialog->BtOK()->click();
    Drain();
    // Ready comes from the engine's own SIM-ready message: the window's retry timer is not run.
    ASSERT_TRUE(RunCardUntil(std::chrono::milliseconds(500), [&] { return State() == DS::Ready; }));

    StatusPanel& status = m_mainform->Status();
    // One signal poll tick, then a drain, fills operator, network type and signal level from the
    // card's standard reports.
    status.RunSignalPollTick();
    Drain();
    EXPECT_EQ(status.OperatorText(), QStringLiteral("China Mobile"));
    EXPECT_EQ(status.NetworkTypeText(), QStringLiteral("WCDMA"));
    EXPECT_GT(status.SignalLevel(), 0);

    // The supply level is unknown: no warning, and the radio stays on.
    for (int tick = 0; tick < 2 * SupplyMonitor::kSlots; ++tick)
        status.Timer_PowerTimer();
    Drain();
    // The loop ran twice SupplyMonitor::kSlots power ticks; the state staying Ready and the radio
    // staying Full show no low-supply action followed.
    EXPECT_EQ(State(), DS::Ready);
    m_sim->Card().inspect([](const modemsim::CardModel& m) {
        EXPECT_EQ(m.radioMode(), modemsim::RadioMode::Full);
    });

    // The card switches its radio off on its own: the registration report leads to +CFUN?.
    m_sim->Card().setRadio(false);
    // Either Offline or CheckingMode is accepted, since the window may still be checking the mode
    // when the pump stops.
    EXPECT_TRUE(PumpUntil([&] { return State() == DS::Offline || State() == DS::CheckingMode; }));
}

TEST_F(MainformTest, PortHeldByAnotherProgramIsSaidOnce)
{
    // HeldPort holds a port open so the engine finds it in use; prepare points the engine at that
    // path before the window starts.
    testsupport::HeldPort port;
    ASSERT_TRUE(port.held());
    Start("ready", [&](modemsim::SimulatedCard&) { ASSERT_EQ(MEC_SetDevice(port.path().c_str()), 0); });
    EXPECT_EQ(State(), DS::NoCard);
    ASSERT_EQ(ShownTexts().size(), 1u);
    // Only the prefix is compared, because the program name filled into the second placeholder
    // comes from whoever holds the port.
    EXPECT_TRUE(ShownTexts().front().startsWith(QStringLiteral("Port %1 is in use by ").arg(QString::fromStdString(port.path()))))
        << ShownTexts().front().toStdString();

    // The watch keeps trying the port; the user is not told again.
    for (int period = 0; period < 3; ++period) {
        // Three one-second periods let the card watch retry the busy port; the shown count staying
        // at one proves the notice is not repeated.
        m_sim->Clock().advance(std::chrono::seconds(1));
        Drain();
    }
    EXPECT_EQ(ShownTexts().size(), 1u);
}

TEST_F(MainformTest, EngineWithoutCardWaitsInNoCardUntilItComes)
{
    Start("ready", [](modemsim::SimulatedCard& card) { card.unplug(); });
    // With the card unplugged the engine start returns nonzero, yet the window stays up in NoCard.
    EXPECT_NE(m_mainform->EngineStartResult(), 0);
    EXPECT_EQ(State(), DS::NoCard);

    m_sim->Card().plug();
    // The watch sees the plugged card only as the clock advances, so RunOnFrom steps it until
    // NoCard is left and RunToReady finishes the start.
    ASSERT_TRUE(RunOnFrom(DS::NoCard));
    EXPECT_TRUE(RunToReady());
}

// One PIN row: name labels the case, pin is typed, message is the expected notice and settledState
// the state once the SIM has decided.
struct PinCase {
    const char* name;
    const char* pin;
    const char* message;
    DeviceState settledState;
};

// gtest prints a parameter through PrintTo, so failures show the row's name instead of its raw
// bytes.
void PrintTo(const PinCase& c, std::ostream* out)
{
    *out << c.name;
}

class MainformPinTest : public MainformTest, public testing::WithParamInterface<PinCase> {};

TEST_P(MainformPinTest, EnteredPinIsSetAndTheSimDecides)
{
    const PinCase& row = GetParam();
    Start("pin-locked");
    ASSERT_EQ(State(), DS::PinRequired);
    TPasswordDlg* dialog = m_mainform->PinDialogs().PinDialog();
    ASSERT_TRUE(dialog);
    // While the PIN dialog is open the main window is disabled; it is enabled again once the state
    // leaves PinRequired.
    EXPECT_FALSE(m_mainform->isEnabled());

    dialog->Edit_Password1()->setText(QString::fromLatin1(row.pin));
    dialog->BtOK()->click();
    Drain();
    // Only the right PIN runs on to ready; a wrong one settles at once with the dialog asking
    // again.
    if (row.settledState == DS::Ready) {
        ASSERT_TRUE(RunToReady());
    }

    EXPECT_TRUE(WasShown(QString::fromLatin1(row.message)));
    EXPECT_EQ(State(), row.settledState);
    // A wrong PIN asks again and waits for the user: the PIN is set exactly once.
    EXPECT_EQ(m_calls.pins.size(), 1u);
    EXPECT_EQ(m_calls.pins[0].first, row.pin);
    EXPECT_EQ(bool(m_mainform->PinDialogs().PinDialog()), row.settledState == DS::PinRequired);
    EXPECT_EQ(m_mainform->isEnabled(), row.settledState != DS::PinRequired);
}

// The name generator takes each row's name, so the instances end in /right and /wrong.
INSTANTIATE_TEST_SUITE_P(Pins, MainformPinTest,
                         testing::Values(PinCase{"right", modemsim::Scenario::kPin, "PIN accepted", DS::Ready},
                                         PinCase{"wrong", "9999", "PIN wrong", DS::PinRequired}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(MainformTest, CancelledPinBlocksTheSim)
{
    Start("pin-locked");
    ASSERT_TRUE(m_mainform->PinDialogs().PinDialog());
    // Cancelling with an empty field blocks the SIM, closes the dialog and enables the window
    // again.
    m_mainform->PinDialogs().PinDialog()->BtCancel()->click();
    Drain();
    EXPECT_EQ(State(), DS::SimBlocked);
    EXPECT_FALSE(m_mainform->PinDialogs().PinDialog());
    EXPECT_TRUE(m_mainform->isEnabled());
}

TEST_F(MainformTest, ThePinAndPukDialogsShowTheAttemptsTheSimHasLeft)
{
    Start("puk-locked");
    TPasswordDlg* puk = m_mainform->PinDialogs().PukDialog();
    ASSERT_TRUE(puk);
    // The retries label appears once the attempts are known, so the test pumps until it is
    // visible; "%1 left" is filled with the scenario's 10 PUK attempts.
    ASSERT_TRUE(PumpUntil([&] { return puk->LblRetries()->isVisibleTo(puk); }));
    EXPECT_EQ(puk->LblRetries()->text(), QStringLiteral("10 left"));
}

TEST_F(MainformTest, CancellingThePinToCallAnEmergencyNumberLeavesTheSimAlone)
{
    Start("pin-locked");
    TPasswordDlg* dialog = m_mainform->PinDialogs().PinDialog();
    ASSERT_TRUE(dialog);
    // The simulated SIM lists 911 among its emergency numbers.
    dialog->Edit_Password1()->setText(QStringLiteral("911"));
    // Cancel with an emergency number typed keeps the SIM in PinRequired and sets no PIN, unlike
    // the empty cancel that blocks the SIM.
    dialog->BtCancel()->click();
    Drain();
    EXPECT_EQ(State(), DS::PinRequired);
    EXPECT_EQ(m_calls.pins.size(), 0u);
    EXPECT_TRUE(m_mainform->isEnabled());
}

TEST_F(MainformTest, LowSupplyDuringTheModeCheckLeavesTheOnlineEntry)
{
    // GetOperationMode fails with a timeout, so the start stays in CheckingMode, where the low
    // supply is then tested.
    m_calls.failures["GetOperationMode"] = {MEC_ERR_TIMEOUT};
    Start("ready");
    ASSERT_EQ(State(), DS::CheckingMode);
    // A supply of 0 on one power tick sends the state to Offline and shows the tray's online
    // entry; raising it to 220 and triggering that entry brings the card back to ready.
    m_sim->Card().setSupply(0);
    m_mainform->Status().Timer_PowerTimer();
    Drain();
    EXPECT_EQ(State(), DS::Offline);
    EXPECT_TRUE(m_mainform->Tray().OnlineAction()->isVisible());

    m_sim->Card().setSupply(220);
    m_mainform->Tray().OnlineAction()->trigger();
    EXPECT_TRUE(RunToReady());
}

TEST_F(MainformTest, NoCardAndOfflineBringUpTheInternetPage)
{
    // Each row leaves Ready a different way, a posted Offline state or an unplugged card; both
    // must move the window from Messages to the Internet page.
    const struct {
        const char* name;
        std::function<void()> leave;
        DeviceState state;
    } rows[] = {
        {"offline", [this] { m_mainform->PostDeviceState(DS::Offline); }, DS::Offline},
        {"no_card", [this] { m_sim->Card().unplug(); }, DS::NoCard},
    };
    for (const auto& row : rows) {
        Start("ready");
        ASSERT_TRUE(RunToReady()) << row.name;
        m_mainform->OpenPage(TMainform::Messages);
        row.leave();
        // RunCardUntil's result is not asserted; the next line checks the state and names the
        // failing row.
        RunCardUntil(std::chrono::milliseconds(250), [&] { return State() == row.state; });
        EXPECT_EQ(State(), row.state) << row.name;
        EXPECT_EQ(m_mainform->CurrentPage(), TMainform::Internet) << row.name;
        // CloseAll ends this window so the next row starts a fresh one.
        CloseAll();
    }
}

// One PUK row: cancelPuk picks Cancel over OK on the PUK dialog, newPinAnswer is the scripted
// answer to the new-PIN dialog, settledState the expected end state.
struct PukCase {
    const char* name;
    bool cancelPuk;
    int newPinAnswer;
    DeviceState settledState;
};

void PrintTo(const PukCase& c, std::ostream* out)
{
    *out << c.name;
}

class MainformPukTest : public MainformTest, public testing::WithParamInterface<PukCase> {};

TEST_P(MainformPukTest, PukWithNewPinOrBlocked)
{
    const PukCase& row = GetParam();
    Start("puk-locked");
    ASSERT_EQ(State(), DS::PukRequired);
    TPasswordDlg* puk = m_mainform->PinDialogs().PukDialog();
    ASSERT_TRUE(puk);
    // The OnShow hook fills both new-PIN fields with 4321 and AnswerNext scripts that dialog's
    // answer; both are set before the PUK click so they are in place when the new-PIN dialog is
    // shown.
    m_dialogs.OnShow([](QDialog& shown) {
        if (auto* newPin = qobject_cast<TPasswordDlg*>(&shown)) {
            newPin->Edit_Password1()->setText(QStringLiteral("4321"));
            newPin->Edit_Password2()->setText(QStringLiteral("4321"));
        }
    });
    m_dialogs.AnswerNext(row.newPinAnswer);

    puk->Edit_Password1()->setText(QString::fromLatin1(modemsim::Scenario::kPuk));
    (row.cancelPuk ? puk->BtCancel() : puk->BtOK())->click();
    Drain();
    if (row.settledState == DS::Ready) {
        ASSERT_TRUE(RunToReady());
    }

    EXPECT_EQ(State(), row.settledState);
    EXPECT_FALSE(m_mainform->PinDialogs().PukDialog());
    EXPECT_FALSE(m_mainform->PinDialogs().NewPinDialog());
    if (row.settledState == DS::Ready) {
        ASSERT_EQ(m_calls.pins.size(), 1u);
        // On success the PUK and the new PIN reach the card as one pair; the blocked rows set
        // nothing.
        EXPECT_EQ(m_calls.pins[0], std::make_pair(std::string(modemsim::Scenario::kPuk), std::string("4321")));
    } else {
        EXPECT_TRUE(m_calls.pins.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Puks, MainformPukTest,
                         testing::Values(PukCase{"new_pin", false, ScriptedDialogService::kOk, DS::Ready},
                                         PukCase{"new_pin_cancelled", false, ScriptedDialogService::kCancel, DS::SimBlocked},
                                         PukCase{"puk_cancelled", true, ScriptedDialogService::kOk, DS::SimBlocked}),
                         [](const auto& test) { return std::string(test.param.name); });

// makeBusy puts the window into one state that forbids closing; message is the notice shown
// instead of the exit question.
struct RefusalCase {
    const char* name;
    std::function<void(TMainform&)> makeBusy;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

class MainformRefusalTest : public MainformTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(MainformRefusalTest, CloseIsRefusedAndTheCardStaysOn)
{
    Start("ready");
    ASSERT_TRUE(RunToReady());
    GetParam().makeBusy(*m_mainform);
    int accepted = 0;
    QObject::connect(m_mainform.get(), &TMainform::CloseAccepted, [&] { ++accepted; });

    // The refusal is shown during RequestClose itself, before any drain; no CloseAccepted follows,
    // and after draining the card was not stopped.
    m_mainform->RequestClose();

    EXPECT_EQ(ShownTexts().back(), QString::fromLatin1(GetParam().message));
    EXPECT_FALSE(WasShown(QStringLiteral("Exit?")));
    EXPECT_EQ(accepted, 0);
    Drain();
    EXPECT_EQ(m_calls.Count("NetcardStop"), 0);
}

// Rows: an active call, a connected data link, and the busy flag set by SetBusy(1).
INSTANTIATE_TEST_SUITE_P(
    Refusals, MainformRefusalTest,
    testing::Values(RefusalCase{"call", [](TMainform& m) { m.StateMachine().OnCallState(CallState::Active); }, "call"},
                    RefusalCase{"connection", [](TMainform& m) { m.StateMachine().OnConnectionState(ConnectionState::Connected); }, "connection"},
                    RefusalCase{"busy", [](TMainform& m) { m.SetBusy(1); }, "busy"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(MainformTest, ConfirmedCloseSwitchesTheCardOffAndRearmsTheAutomaticConnection)
{
    Start("ready");
    ASSERT_TRUE(RunToReady());
    const std::string appIni = m_mainform->AppIniPath();
    // The automatic-connection entry is set to 0 first, so the test sees the close write it back
    // as 1.
    platform::WritePrivateProfileString("first connect to the internet", "yes", "0", appIni);
    int accepted = 0;
    QObject::connect(m_mainform.get(), &TMainform::CloseAccepted, [&] { ++accepted; });
    // Scripts OK for the exit question, so RequestClose accepts during the call.
    m_dialogs.AnswerNext(ScriptedDialogService::kOk);

    m_mainform->RequestClose();
    EXPECT_EQ(accepted, 1);
    // The card is left offline from the card worker.
    Drain();
    EXPECT_EQ(m_calls.Count("NetcardStop"), 1);
    m_sim->Card().inspect([](const modemsim::CardModel& card) {
        EXPECT_NE(card.radioMode(), modemsim::RadioMode::Full);
    });

    // The entry is read back only after the window is destroyed.
    m_mainform.reset();
    EXPECT_EQ(platform::GetPrivateProfileInt("first connect to the internet", "yes", 0, appIni), 1);
}

TEST_F(MainformTest, TheSessionEndingClosesAsAConfirmedExitWithoutAsking)
{
    Start("ready");
    ASSERT_TRUE(RunToReady());
    const std::string appIni = m_mainform->AppIniPath();
    platform::WritePrivateProfileString("first connect to the internet", "yes", "0", appIni);
    int accepted = 0;
    QObject::connect(m_mainform.get(), &TMainform::CloseAccepted, [&] { ++accepted; });
    const std::size_t shownBefore = m_dialogs.Shown().size();

    // The session-end path accepts without asking; the later close() must neither ask nor stop the
    // card again, as the single NetcardStop shows.
    m_mainform->CloseForSessionEnd();
    EXPECT_EQ(accepted, 1);
    // The application's quit closes the window once more, as the program's does.
    m_mainform->close();
    EXPECT_EQ(m_dialogs.Shown().size(), shownBefore) << "nobody is asked";
    Drain();
    EXPECT_EQ(m_calls.Count("NetcardStop"), 1);
    m_sim->Card().inspect([](const modemsim::CardModel& card) {
        EXPECT_NE(card.radioMode(), modemsim::RadioMode::Full);
    });
    m_mainform.reset();
    EXPECT_EQ(platform::GetPrivateProfileInt("first connect to the internet", "yes", 0, appIni), 1);
}

// Two kinds of damage: a file that is no database at all is refused when the engine starts; one
// of ours with a damaged page only once its pages are read through, after the windows are up.
struct DamagedDatabase {
    // name labels the row, make writes the damaged file at the path and returns its bytes or an
    // empty array on failure, reason is text the notice must contain.
    const char* name;
    std::function<QByteArray(const QString& path)> make;
    const char* reason;
    friend void PrintTo(const DamagedDatabase& file, std::ostream* out) { *out << file.name; }
};

class DamagedDatabaseTest : public MainformTest, public ::testing::WithParamInterface<DamagedDatabase> {};

TEST_P(DamagedDatabaseTest, IsLeftAsItIsAndSaidOnceWithItsPlaceAndWhy)
{
    // The database lives in a temporary folder removed with the test; prepare points the engine at
    // it before the start.
    QTemporaryDir folder;
    const QString dbPath = folder.filePath(QStringLiteral("db.dat"));
    const QByteArray damaged = GetParam().make(dbPath);
    ASSERT_FALSE(damaged.isEmpty());
    Start("ready", [&](modemsim::SimulatedCard&) { MEC_SetDatabasePath(dbPath.toUtf8().constData()); });
    // Settling and draining lets the page reads that meet the damaged page run before notices are
    // counted.
    SettleCardCalls();
    Drain();

    int mentions = 0;
    for (const QString& text : ShownTexts())
        mentions += text.contains(dbPath) && text.contains(QLatin1String(GetParam().reason));
    // Exactly one shown text names both the path and the reason, and the file's bytes must be
    // unchanged afterwards.
    EXPECT_EQ(mentions, 1);
    QFile file(dbPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
}

// Returns the bytes only if the file opened and every byte was written, otherwise an empty array,
// which the test rejects.
QByteArray WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? bytes : QByteArray();
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedDatabaseTest,
    ::testing::Values(
        DamagedDatabase{"NotADatabase", [](const QString& path) { return WriteFile(path, QByteArray(3000, '\x5A')); },
                        "not a database"},
        DamagedDatabase{"OursWithADamagedPage",
                        [](const QString& path) {
                            {
                                std::string error;
                                // The engine's own open creates its tables, and 400 call entries
                                // are inserted through a recursive CTE to grow the file; the inner
                                // scope ends the database object before the file is read back.
                                auto db = devengine::EngineDatabase::open(path.toStdString(), &error);
                                if (!db)
                                    return QByteArray();
                                sqlite3_exec(
                                    db->handle(),
                                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                                    "INSERT INTO call_entries (kind, number, started_at, duration, bytes_sent, "
                                    "bytes_received, ip_address) SELECT 1, '+4915112345' || i, "
                                    "'2026-01-01 10:00:00', 60, 0, 0, '' FROM n",
                                    nullptr, nullptr, nullptr);
                            }
                            QFile file(path);
                            if (!file.open(QIODevice::ReadOnly))
                                return QByteArray();
                            QByteArray bytes = file.readAll();
                            file.close();
                            // The last page's b-tree header (the page size is big-endian at offset 16).
                            const int pageSize
                                = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
                            // Example: with bytes 16 and 17 holding 0x10 and 0x00 the page size is
                            // 4096, so the first 16 bytes of the last 4096 are set to 0xff.
                            bytes.replace(bytes.size() - pageSize, 16, QByteArray(16, '\xff'));
                            return WriteFile(path, bytes);
                        },
                        "damaged"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(MainformTest, SuspendTurnsTheCardOffAndResumeFindsItAgain)
{
    Start("ready");
    ASSERT_TRUE(RunToReady());

    // Going to sleep powers the card off from the card worker, never the UI thread, and drops the
    // state to NoCard.
    m_mainform->Power().OnPrepareForSleep(true);
    SettleCardCalls();
    EXPECT_EQ(State(), DS::NoCard);
    EXPECT_EQ(m_calls.Count("Poweroff"), 1);
    EXPECT_EQ(std::count(m_calls.uiThreadCalls.begin(), m_calls.uiThreadCalls.end(), "Poweroff"), 0);
    // Asleep, the card watch is off: the card stays unseen however many watch periods pass.
    for (int period = 0; period < 10; ++period) {
        m_sim->Clock().advance(std::chrono::milliseconds(500));
        Drain();
    }
    EXPECT_EQ(State(), DS::NoCard);

    // After resume the watch runs again, so RunOnFrom steps the clock until NoCard is left.
    m_mainform->Power().OnPrepareForSleep(false);
    SettleCardCalls();
    ASSERT_TRUE(RunOnFrom(DS::NoCard));
    EXPECT_TRUE(RunToReady());
}

} // namespace
