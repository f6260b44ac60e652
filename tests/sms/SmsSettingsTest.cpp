// The SMS options between the main settings record and the card: what Apply keeps, what it
// hands the engine and which texts it shows, in and out of service and when the card refuses.
#include "sms/SmsSettings.h"

#include "ScriptedCardEngine.h"
#include "SettleCardCalls.h"
#include "engine/settings/AllConfigRecord.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One Apply scenario: the device state, the scripted results of the centre and location calls, the
// message ids expected, the centre and location expected in the record, and the card calls
// expected before SetSmsConfig.
struct ApplyCase {
    const char* name;
    DeviceState state;
    int centreResult;
    int locationResult;
    std::vector<MsgId> shown;
    std::string keptCentre;
    char keptLocation;
    std::vector<std::string> cardCalls;
};

// Google Test prints a failing parameter through PrintTo. Printing only the name keeps the output
// readable.
void PrintTo(const ApplyCase& c, std::ostream* os)
{
    *os << c.name;
}

class SmsSettingsApplyTest : public testing::TestWithParam<ApplyCase> {};

// The record starts at centre "+111", location '0', and validity and report "0". Apply is handed
// centre "+222", validity 2, report item 1 and location 1. Whatever happens, exactly one
// SetSmsConfig follows the other calls. It carries the centre and location that were kept, with
// validity '2'.
TEST_P(SmsSettingsApplyTest, KeepsWhatTheCardTookAndSaysSo)
{
    const ApplyCase& c = GetParam();
    AllConfigRecord allConfig;
    allConfig.setSmsCentre("+111");
    allConfig.setSmsSaveLocation('0');
    allConfig.setSmsValidity("0");
    allConfig.setSmsStatusReport("0");
    ScriptedCardEngine engine;
    engine.failures["SetSmsCenter"] = {c.centreResult};
    engine.failures["SetSmsSaveLocation"] = {c.locationResult};
    SmsSettings settings(allConfig, engine);

    std::vector<MsgId> shown;
    settings.Apply({"+222", 2, 1, 1}, c.state, [&](std::vector<MsgId> texts) { shown = std::move(texts); });
    SettleCardCalls();

    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(allConfig.smsCentre(), c.keptCentre);
    EXPECT_EQ(allConfig.smsSaveLocation(), c.keptLocation);
    // Validity and reports are kept whatever the card does.
    EXPECT_EQ(allConfig.smsValidity(), "2");
    EXPECT_EQ(allConfig.smsStatusReport(), "1");
    std::vector<std::string> cardCalls = c.cardCalls;
    cardCalls.push_back("SetSmsConfig");
    EXPECT_EQ(engine.calls, cardCalls);
    ASSERT_EQ(engine.smsConfigs.size(), 1u);
    EXPECT_EQ(engine.smsConfigs[0].smsCentre(), c.keptCentre);
    EXPECT_EQ(engine.smsConfigs[0].validity(), '2');
    EXPECT_EQ(engine.smsConfigs[0].saveLocation(), c.keptLocation);
}

// Both card writes in their required order: centre first, then location.
const std::vector<std::string> kBothCalls = {"SetSmsCenter", "SetSmsSaveLocation"};
// The scripted result that makes a card call refuse; a result of 0 makes it succeed.
constexpr int kRefused = 0x1003;

// A refused centre keeps "+111" and shows 3145, yet the location is still written. A refused
// location keeps '0' and shows 3146. Both refused show both ids. Out of service, no centre or
// location calls are made, both old values stay, and 3033 is still shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmsSettingsApplyTest,
    testing::Values(ApplyCase{"ReadyCardTakesBoth", DeviceState::Ready, 0, 0, {3033_msg}, "+222", '1', kBothCalls},
                    ApplyCase{"CentreRefusedKeepsTheOldOneAndStillWritesTheLocation", DeviceState::Ready, kRefused, 0,
                              {3145_msg}, "+111", '1', kBothCalls},
                    ApplyCase{"LocationRefused", DeviceState::Ready, 0, kRefused, {3146_msg}, "+222", '0', kBothCalls},
                    ApplyCase{"BothRefused", DeviceState::Ready, kRefused, kRefused, {3145_msg, 3146_msg}, "+111", '0',
                              kBothCalls},
                    ApplyCase{"OutOfServiceOnlyValidityAndReports", DeviceState::PinRequired, 0, 0, {3033_msg}, "+111",
                              '0', {}}),
    [](const testing::TestParamInfo<ApplyCase>& test) { return std::string(test.param.name); });

// With no card, each Apply issues only its SetSmsConfig. Report item 1 hands the engine
// statusReportOn 0, and item 0 hands it 1.
TEST(SmsSettingsTest, TheSecondReportItemTurnsReportsOff)
{
    AllConfigRecord allConfig;
    ScriptedCardEngine engine;
    SmsSettings settings(allConfig, engine);
    settings.Apply({"", 0, 1, 0}, DeviceState::NoCard, [](std::vector<MsgId>) {});
    settings.Apply({"", 0, 0, 0}, DeviceState::NoCard, [](std::vector<MsgId>) {});
    SettleCardCalls();
    ASSERT_EQ(engine.smsConfigs.size(), 2u);
    EXPECT_EQ(engine.smsConfigs[0].statusReportOn(), 0);
    EXPECT_EQ(engine.smsConfigs[1].statusReportOn(), 1);
}

// SyncWithCard reads the card's centre and location and passes the centre to the callback. It
// stores both in the record, the location 1 becoming '1', and hands them on in one SetSmsConfig.
TEST(SmsSettingsTest, ReadyCardsCentreAndLocationAreKeptAndHandedOver)
{
    AllConfigRecord allConfig;
    allConfig.setSmsSaveLocation('0');
    ScriptedCardEngine engine;
    engine.smsCentre = "+4917000";
    engine.smsSaveLocation = 1;
    SmsSettings settings(allConfig, engine);

    std::string shown = "not yet";
    settings.SyncWithCard([&](std::string centre) { shown = std::move(centre); });
    SettleCardCalls();
    EXPECT_EQ(shown, "+4917000");
    EXPECT_EQ(allConfig.smsCentre(), "+4917000");
    EXPECT_EQ(allConfig.smsSaveLocation(), '1');
    ASSERT_EQ(engine.smsConfigs.size(), 1u);
    EXPECT_EQ(engine.smsConfigs[0].smsCentre(), "+4917000");
    EXPECT_EQ(engine.smsConfigs[0].saveLocation(), '1');
}

// When both reads are refused, the callback receives an empty centre, while the record and the
// config sent to the engine keep "+111".
TEST(SmsSettingsTest, UnreadableCentreShowsEmptyAndKeepsTheStoredOne)
{
    AllConfigRecord allConfig;
    allConfig.setSmsCentre("+111");
    ScriptedCardEngine engine;
    engine.failures["GetSmsCenter"] = {kRefused};
    engine.failures["GetSmsSaveLocation"] = {kRefused};
    SmsSettings settings(allConfig, engine);

    std::string shown = "not yet";
    settings.SyncWithCard([&](std::string centre) { shown = std::move(centre); });
    SettleCardCalls();
    EXPECT_EQ(shown, "");
    EXPECT_EQ(allConfig.smsCentre(), "+111");
    EXPECT_EQ(engine.smsConfigs.at(0).smsCentre(), "+111");
}

// Forget comes after SyncWithCard but before the card calls are settled. The callback never runs
// and the stored centre stays "+111".
TEST(SmsSettingsTest, ACardThatGoesMeanwhileChangesNothing)
{
    AllConfigRecord allConfig;
    allConfig.setSmsCentre("+111");
    ScriptedCardEngine engine;
    engine.smsCentre = "+4917000";
    SmsSettings settings(allConfig, engine);
    bool done = false;
    settings.SyncWithCard([&](std::string) { done = true; });
    settings.Forget();
    SettleCardCalls();
    EXPECT_FALSE(done);
    EXPECT_EQ(allConfig.smsCentre(), "+111");
}

} // namespace
