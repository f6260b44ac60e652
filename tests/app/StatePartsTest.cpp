// The main window's small parts: the class-0 queue, the pause of the background timers and the
// rule that refuses suspend.
#include "app/power/SuspendPolicy.h"
#include "app/state/BackgroundTimers.h"
#include "app/state/Class0Queue.h"
#include "ui_common/ScriptedDialogService.h"

#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

namespace {

TEST(Class0QueueTest, MessagesArrivingWhileABoxIsUpAreShownOneAfterAnotherOldestFirst)
{
    QWidget owner;
    ScriptedDialogService dialogs;
    Class0Queue queue(&owner);
    bool more = true;
    dialogs.OnShow([&](QDialog&) {
        // Two more arrive while the first box is up.
        if (std::exchange(more, false)) {
            queue.Add(QStringLiteral("+2"), QStringLiteral("second"));
            queue.Add(QStringLiteral("+3"), QStringLiteral("third"));
        }
    });

    queue.Add(QStringLiteral("+1"), QStringLiteral("first"));

    ASSERT_EQ(dialogs.Shown().size(), 3u);
    EXPECT_EQ(dialogs.Shown()[0].text, "+1:\nfirst\n");
    EXPECT_EQ(dialogs.Shown()[1].text, "+2:\nsecond\n");
    EXPECT_EQ(dialogs.Shown()[2].text, "+3:\nthird\n");
    EXPECT_EQ(dialogs.Shown()[0].kind, BoxKind::Information);
    EXPECT_FALSE(queue.IsShowing());
    EXPECT_EQ(queue.Waiting(), 0u);
}

TEST(BackgroundTimersTest, ResumeRestoresExactlyWhatRanBeforeTheFirstPause)
{
    QTimer running;
    QTimer stopped;
    QTimer startedWhilePaused;
    running.start(1000);
    BackgroundTimers timers;
    for (QTimer* timer : {&running, &stopped, &startedWhilePaused})
        timers.Add(timer);

    timers.Resume();
    EXPECT_TRUE(running.isActive());

    timers.Pause();
    EXPECT_FALSE(running.isActive());
    startedWhilePaused.start(1000);
    // Dialling states 1 then 6: the second pause keeps what the first remembered.
    timers.Pause();
    timers.Resume();

    EXPECT_TRUE(running.isActive());
    EXPECT_FALSE(stopped.isActive());
    EXPECT_TRUE(startedWhilePaused.isActive());
    EXPECT_FALSE(timers.IsPaused());
}

struct SuspendCase {
    const char* name;
    SuspendConditions conditions;
    bool refused;
};

void PrintTo(const SuspendCase& c, std::ostream* out)
{
    *out << c.name;
}

class SuspendPolicyTest : public testing::TestWithParam<SuspendCase> {};

TEST_P(SuspendPolicyTest, RefusesWhileTheModemIsInUse)
{
    EXPECT_EQ(MustRefuseSuspend(GetParam().conditions), GetParam().refused);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, SuspendPolicyTest,
    testing::Values(SuspendCase{"idle", {}, false},
                    SuspendCase{"deny_flag", {.denyFlag = true}, true},
                    SuspendCase{"call", {.callState = CallState::Active}, true},
                    SuspendCase{"connecting", {.connectionState = ConnectionState::Dialling}, true},
                    SuspendCase{"ussd", {.ussdPending = true}, true},
                    SuspendCase{"busy", {.busy = true}, true}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
