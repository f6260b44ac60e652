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

    SupplyMonitor partial;
    for (int i = 0; i < 3; ++i)
        partial.AddSample(250);
    partial.RestartWarmUp();
    // Slot 3: the three kept samples count with it.
    EXPECT_EQ(partial.AddSample(180).average, (3 * 250 + 180) / 4);
}

struct RadioOffRow {
    int deviceState;
    int sample;
    int modeResult;
    std::vector<int> posted;
    int notice;
};

TEST(StatusSupplyTest, LowSupplyTurnsTheRadioOffAndTellsTheUser)
{
    const RadioOffRow rows[] = {
        {12, 0, 0, {7}, 1151},
        {11, 100, 0, {7}, 1152},
        {8, 0, 0, {7}, 1151},
        {8, 100, 0, {}, 1152},
        // Already offline: the radio stays off.
        {7, 0, 0, {}, 1151},
        {12, 0, 7404, {}, 1151},
    };
    for (const RadioOffRow& row : rows) {
        StatusBarRig rig;
        rig.window.deviceState = row.deviceState;
        rig.engine.supply = row.sample;
        rig.engine.operationModeResult = row.modeResult;
        rig.panel.StartSupplyPoll();
        rig.panel.ShowSupplyIcon(true);

        rig.panel.Timer_PowerTimer();

        EXPECT_EQ(rig.engine.netcardStops, 1);
        EXPECT_EQ(rig.engine.operationModes, std::vector<int>{6});
        EXPECT_EQ(rig.window.postedStates, row.posted) << "state " << row.deviceState;
        EXPECT_FALSE(rig.panel.IsSupplyPollRunning());
        EXPECT_FALSE(rig.panel.IsSupplyIconShown());
        ASSERT_EQ(rig.dialogs.Shown().size(), 1u);
        EXPECT_EQ(rig.dialogs.Shown()[0].text, NumberedTexts::Text(row.notice));
        EXPECT_EQ(rig.popups.CallPopup()->Mode(), 11);
    }
}

TEST(StatusSupplyTest, FailedSupplyReadChangesNothing)
{
    StatusBarRig rig;
    rig.engine.supplyResult = 7401;
    rig.engine.supply = 0;
    rig.panel.StartSupplyPoll();
    rig.panel.Timer_PowerTimer();
    EXPECT_TRUE(rig.panel.IsSupplyPollRunning());
    EXPECT_TRUE(rig.engine.operationModes.empty());
}

} // namespace
