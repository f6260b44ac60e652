/*
 * Tests SupplyMonitor, which keeps supply samples in a ring of five slots and turns each new
 * sample into an action and an image step. The tests also cover the status panel's reaction when a
 * supply poll reads a low or zero sample, and when the read fails.
 */
#include "StatusBarRig.h"

#include "app/status/SupplyMonitor.h"
#include "sms/Ui_newmsgfrm.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Action = SupplyMonitor::Action;

struct SupplyRow {
    const char* name;
    std::vector<int> samples;
    Action last;
    int image;
};

// 200 and 170 average 185, giving image 2. In the zero row, the 0 overwrites slot 0, so the
// average is (4×250+0)/5 = 200, yet the zero alone decides. In the last row, (4×250+180)/5 = 236
// gives image 4, so the low sample is outweighed.
TEST(StatusSupplyTest, AverageOfTheRingChoosesTheStep)
{
    const SupplyRow rows[] = {
        {"full", {200}, Action::Image, 4},
        {"warm-up averages the filled slots", {200, 170}, Action::Image, 2},
        {"188 to 195", {190}, Action::Image, 3},
        {"low warns", {180}, Action::Warn, 1},
        {"low warns once", {180, 180}, Action::Low, 1},
        {"low warns again after fifteen polls", std::vector<int>(16, 180), Action::Warn, 1},
        {"too low", {175}, Action::RadioOffLow, 0},
        {"sample 0 with a high average", {250, 250, 250, 250, 250, 0}, Action::RadioOffEmpty, 0},
        {"above the scale", {256}, Action::Hide, 0},
        {"negative", {-5}, Action::None, 0},
        {"past warm-up all five count", {250, 250, 250, 250, 250, 180}, Action::Image, 4},
    };
    // A fresh monitor per row, so no row's samples leak into the next.
    for (const SupplyRow& row : rows) {
        SupplyMonitor monitor;
        SupplyMonitor::Step step{};
        for (int sample : row.samples)
            step = monitor.AddSample(sample);
        EXPECT_EQ(step.action, row.last) << row.name;
        EXPECT_EQ(step.image, row.image) << row.name;
    }
}

TEST(StatusSupplyTest, RestartedWarmUpAveragesUpToTheCurrentPositionWithoutClearing)
{
    SupplyMonitor full;
    for (int i = 0; i < 5; ++i)
        full.AddSample(250);
    full.RestartWarmUp();
    // Back at slot 0: one slot counts, so the new low sample is not hidden by the old ones.
    EXPECT_EQ(full.AddSample(180).action, Action::Warn);

    // After three samples, the restart position is slot 3.
    SupplyMonitor partial;
    for (int i = 0; i < 3; ++i)
        partial.AddSample(250);
    partial.RestartWarmUp();
    // Slot 3: the three kept samples count with it.
    EXPECT_EQ(partial.AddSample(180).average, (3 * 250 + 180) / 4);
}

struct RadioOffRow {
    int sample;
    int modeResult;
    std::vector<bool> radioOffs; // what the state machine is told, with pinStateToo
    int notice;
};

// Which states then go offline is the state machine's (DeviceStateMachineTest).
TEST(StatusSupplyTest, LowSupplyTurnsTheRadioOffAndTellsTheUser)
{
    // Samples 0 and 100 report pinStateToo as true and false. When the mode change returns a
    // nonzero result, no radio-off report is made. The card stop, offline request, stopped poll,
    // hidden icon, one notice and call popup mode are the same in every row.
    const RadioOffRow rows[] = {
        {0, 0, {true}, 1151},
        {100, 0, {false}, 1152},
        {0, 7404, {}, 1151},
    };
    for (const RadioOffRow& row : rows) {
        StatusBarRig rig;
        rig.engine.supply = row.sample;
        rig.engine.operationModeResult = row.modeResult;
        rig.panel.StartSupplyPoll();
        rig.panel.ShowSupplyIcon(true);

        rig.PollSupply();

        EXPECT_EQ(rig.engine.netcardStops, 1);
        EXPECT_EQ(rig.engine.operationModes, std::vector{OperationMode::Offline});
        EXPECT_EQ(rig.window.radioOffs, row.radioOffs) << "sample " << row.sample;
        EXPECT_TRUE(rig.window.postedStates.empty());
        EXPECT_FALSE(rig.panel.IsSupplyPollRunning());
        EXPECT_FALSE(rig.panel.IsSupplyIconShown());
        ASSERT_EQ(rig.dialogs.Shown().size(), 1u);
        EXPECT_EQ(rig.dialogs.Shown()[0].text, NumberedTexts::Text(row.notice));
        EXPECT_EQ(rig.popups.CallPopup()->Mode(), 11);
    }
}

// The failed read takes priority over the zero sample: the poll keeps running and no mode is
// requested.
TEST(StatusSupplyTest, FailedSupplyReadChangesNothing)
{
    StatusBarRig rig;
    rig.engine.supplyResult = 7401;
    rig.engine.supply = 0;
    rig.panel.StartSupplyPoll();
    rig.PollSupply();
    EXPECT_TRUE(rig.panel.IsSupplyPollRunning());
    EXPECT_TRUE(rig.engine.operationModes.empty());
}

} // namespace
