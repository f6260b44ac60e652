/*
 * Tests NetworkSelection and ManualSelectionRules without a card. NetworkSelection works on an
 * AllConfigRecord, and the tests read that record back to see what each step wrote. TakeEngineMode
 * seeds the selection from the engine's mode. The apply, manual-registration and restore calls
 * then move both the record and the applied choice. Apart from that, free functions convert
 * technology texts, and ManualSelectionRules maps operator entries and window events to refusals
 * and leave actions.
 */
#include "settings/ManualSelectionRules.h"
#include "settings/NetworkSelection.h"

#include "engine/settings/AllConfigRecord.h"

#include <gtest/gtest.h>

namespace {

class NetworkSelectionTest : public testing::Test {
protected:
    AllConfigRecord m_config;
    // m_selection takes m_config and is declared after it, so the record already exists when the
    // selection is built.
    NetworkSelection m_selection{m_config};
};

// One row per engine mode: the record fields it must write and whether an operator then counts as
// selected.
struct EngineModeCase {
    const char* name;
    SelectMode mode;
    std::uint8_t netSelectMode;
    std::uint8_t autoNetType;
    bool operatorSelected;
};

class EngineModeTest : public NetworkSelectionTest, public testing::WithParamInterface<EngineModeCase> {};

TEST_P(EngineModeTest, DeviceReadyOverwritesTheSettings)
{
    // The preset 1 tells writing apart from leaving alone: Manual keeps the 1, Automatic writes 0
    // and Prefer2G writes 2.
    m_config.setAutoNetType(1);
    m_selection.TakeEngineMode(GetParam().mode);
    EXPECT_EQ(m_config.netSelectMode(), GetParam().netSelectMode);
    EXPECT_EQ(m_config.autoNetType(), GetParam().autoNetType);
    EXPECT_EQ(m_selection.OperatorSelected(), GetParam().operatorSelected);
}

INSTANTIATE_TEST_SUITE_P(Modes, EngineModeTest,
                         testing::Values(EngineModeCase{"Manual", SelectMode::Manual, 1, 1, true},
                                         EngineModeCase{"Automatic", SelectMode::Automatic, 0, 0, false},
                                         EngineModeCase{"Prefer3G", SelectMode::AutoPrefer3G, 0, 1, false},
                                         EngineModeCase{"Prefer2G", SelectMode::AutoPrefer2G, 0, 2, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(NetworkSelectionTest, ApplyingTheAppliedChoiceSendsNothingAndStillReportsSuccess)
{
    m_selection.TakeEngineMode(SelectMode::AutoPrefer3G);
    // With Prefer3G already applied, choosing it again gives nothing to send. AutoApplied with no
    // mode sent still returns 3033. A true first argument, or a different choice, enables Apply
    // again.
    EXPECT_FALSE(m_selection.ApplyEnabled(false, AutoChoice::Prefer3G));
    EXPECT_FALSE(m_selection.ModeToApply(AutoChoice::Prefer3G));
    EXPECT_EQ(m_selection.AutoApplied(AutoChoice::Prefer3G, std::nullopt, true), 3033_msg);
    EXPECT_TRUE(m_selection.ApplyEnabled(true, AutoChoice::Prefer3G));
    EXPECT_TRUE(m_selection.ApplyEnabled(false, AutoChoice::Prefer2G));
}

TEST_F(NetworkSelectionTest, AfterAManualRegistrationAutomaticIsSentEvenWhenUnchanged)
{
    m_selection.TakeEngineMode(SelectMode::Automatic);
    m_selection.ManualChosen();
    // After a manual registration the record holds 1. Automatic is then sent even though it was
    // the applied choice, and once it succeeds the record holds 0 and nothing is left to send.
    m_selection.OperatorRegistered();
    EXPECT_EQ(m_config.netSelectMode(), 1);
    EXPECT_TRUE(m_selection.ApplyEnabled(false, AutoChoice::Automatic));
    EXPECT_EQ(m_selection.ModeToApply(AutoChoice::Automatic), SelectMode::Automatic);
    EXPECT_EQ(m_selection.AutoApplied(AutoChoice::Automatic, SelectMode::Automatic, true), 3033_msg);
    EXPECT_EQ(m_config.netSelectMode(), 0);
    EXPECT_FALSE(m_selection.ModeToApply(AutoChoice::Automatic));
}

TEST_F(NetworkSelectionTest, AFailedApplyKeepsTheAppliedChoiceAndForgetsTheLastMode)
{
    m_selection.TakeEngineMode(SelectMode::AutoPrefer3G);
    // The failure returns 3101 and leaves both the applied choice and autoNetType at Prefer3G.
    // Because the last mode is dropped, the restore target falls back to Automatic.
    EXPECT_EQ(m_selection.AutoApplied(AutoChoice::Prefer2G, SelectMode::AutoPrefer2G, false), 3101_msg);
    EXPECT_EQ(m_selection.AppliedChoice(), AutoChoice::Prefer3G);
    EXPECT_EQ(m_config.autoNetType(), 1);
    EXPECT_FALSE(m_selection.LastAutoMode());
    EXPECT_EQ(m_selection.ModeToRestore(), SelectMode::Automatic);
}

TEST_F(NetworkSelectionTest, LeavingTheManualWindowRestoresTheLastAutomaticMode)
{
    // Nothing has been taken yet, so the restore target defaults to Automatic.
    EXPECT_EQ(m_selection.ModeToRestore(), SelectMode::Automatic);
    m_selection.TakeEngineMode(SelectMode::AutoPrefer2G);
    m_selection.ManualChosen();
    EXPECT_EQ(m_selection.ModeToRestore(), SelectMode::AutoPrefer2G);
    // A failed restore leaves the record in manual (1). A successful one returns no message,
    // writes 0 and type 2, and makes Prefer2G the applied choice, so Apply is disabled for it.
    EXPECT_EQ(m_selection.Restored(SelectMode::AutoPrefer2G, false), 3101_msg);
    EXPECT_EQ(m_config.netSelectMode(), 1);
    EXPECT_FALSE(m_selection.Restored(SelectMode::AutoPrefer2G, true));
    EXPECT_EQ(m_config.netSelectMode(), 0);
    EXPECT_EQ(m_config.autoNetType(), 2);
    EXPECT_FALSE(m_selection.ApplyEnabled(false, AutoChoice::Prefer2G));
}

struct TechnologyCase {
    const char* engineText;
    const char* shown;
    std::uint32_t sent;
};

class TechnologyTest : public testing::TestWithParam<TechnologyCase> {};

// Round trip: engine text to the shown text, and the shown text to the value sent.
TEST_P(TechnologyTest, ShownAndSentAsTheListReadsIt)
{
    const QString shown = TechnologyText(GetParam().engineText);
    EXPECT_EQ(shown, QString::fromLatin1(GetParam().shown));
    EXPECT_EQ(TechnologyValue(shown), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(Texts, TechnologyTest,
                         testing::Values(TechnologyCase{"0", "2G", 0}, TechnologyCase{"2G", "2G", 0},
                                         TechnologyCase{"2", "3G", 2}, TechnologyCase{"3G", "3G", 2},
                                         TechnologyCase{"1", "", 0}, TechnologyCase{"", "", 0}));

TEST(ManualSelectionRulesTest, RefusesMissingUnknownAndForbiddenOperators)
{
    // No entry, an unknown entry and a forbidden entry each get their own refusal; an available or
    // the current operator is accepted.
    EXPECT_EQ(ManualSelectionRules::RefusalFor(std::nullopt), 3153_msg);
    EXPECT_EQ(ManualSelectionRules::RefusalFor(OperatorEntry::Unknown), 3016_msg);
    EXPECT_EQ(ManualSelectionRules::RefusalFor(OperatorEntry::Forbidden), 3015_msg);
    EXPECT_FALSE(ManualSelectionRules::RefusalFor(OperatorEntry::Available));
    EXPECT_FALSE(ManualSelectionRules::RefusalFor(OperatorEntry::Current));
}

TEST(ManualSelectionRulesTest, TheWindowStaysWhileTheSearchRuns)
{
    using Leave = ManualSelectionRules::Leave;
    ManualSelectionRules rules;
    rules.Shown();
    rules.SearchStarted();
    // While the search runs a close is refused, but an explicit exit still restores automatic.
    // After the search, a close restores. Once registration has started, OnClose(true) only
    // re-enables the settings entry.
    EXPECT_EQ(rules.OnClose(false), Leave::Refused);
    EXPECT_EQ(rules.OnExit(), Leave::RestoreAutomatic);
    rules.SearchFinished();
    EXPECT_EQ(rules.OnClose(false), Leave::RestoreAutomatic);
    rules.RegistrationStarted();
    EXPECT_EQ(rules.OnClose(true), Leave::EnableSettingsOnly);
}

} // namespace
