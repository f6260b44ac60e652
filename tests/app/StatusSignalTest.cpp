/*
 * Tests how the status panel turns what the scripted card engine answers into a signal level, a
 * service flag, and operator, domain and roaming labels. Each PollSignal runs one poll tick and
 * applies the card's replies. SignalLevelFor is also tested on its own as a table, and the poll's
 * fast-then-slow pacing is checked.
 */
#include "StatusBarRig.h"

#include "app/status/SignalLevel.h"
#include "devengine/devctl.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

struct LevelRow {
    int quality;
    int serviceFlag;
    int level;
};

// From the rows: quality 3–6 gives 1, 7–9 gives 2, 10–12 gives 3, 13–15 gives 4, and 16–31 gives
// 5. Below 3, 32 and above, and any quality with flag 0 give 0.
TEST(StatusSignalTest, QualityMapsToLevel)
{
    const LevelRow rows[] = {
        {-1, 1, 0}, {2, 1, 0},  {3, 1, 1},  {6, 1, 1},  {7, 1, 2},  {9, 1, 2},  {10, 1, 3},
        {12, 1, 3}, {13, 1, 4}, {15, 1, 4}, {16, 1, 5}, {31, 1, 5}, {32, 1, 0}, {99, 1, 0},
        {20, 0, 0},
    };
    for (const LevelRow& row : rows)
        EXPECT_EQ(SignalLevelFor(row.quality, row.serviceFlag), row.level)
            << "quality " << row.quality << " flag " << row.serviceFlag;
}

class StatusPanelFixture : public ::testing::Test, protected StatusBarRig {};

struct SystemRow {
    const char* systemType;
    int level;
    int serviceFlag;
    int networkText; // message number, 0: the system type as received
};

// Quality 25 falls in the 16–31 band, so WCDMA gives level 5. The two reduced-service types give
// flag 0 and hence level 0, with a numbered text in place of the system type.
TEST_F(StatusPanelFixture, SystemTypeDecidesServiceAndSignal)
{
    const SystemRow rows[] = {
        {"WCDMA", 5, 1, 0},
        {"Limited Service", 0, 0, 1083},
        {"No Service", 0, 0, 1082},
    };
    for (const SystemRow& row : rows) {
        engine.quality = 25;
        engine.systemType = row.systemType;
        // The first tick reads the system type, the second draws with its service flag.
        PollSignal();
        PollSignal();
        EXPECT_EQ(panel.SignalLevel(), row.level) << row.systemType;
        EXPECT_EQ(panel.ServiceFlag(), row.serviceFlag) << row.systemType;
        EXPECT_EQ(panel.NetworkTypeText(),
                  row.networkText ? NumberedTexts::Text(row.networkText) : QString(row.systemType));
    }
}

// Only the state-11 read honours the limited-counts-as-service argument. The ZPAS notice and the
// later poll tick both read "Limited Service" again and give flag 0.
TEST_F(StatusPanelFixture, LimitedServiceCountsAsServiceOnlyOnEnteringState11)
{
    engine.systemType = "Limited Service";
    ReadNetwork(true);
    EXPECT_EQ(panel.ServiceFlag(), 1);
    panel.OnZpasNotify("Limited Service");
    EXPECT_EQ(panel.ServiceFlag(), 0);
    panel.OnZpasNotify("HSPA");
    EXPECT_EQ(panel.ServiceFlag(), 1);
    PollSignal();
    EXPECT_EQ(panel.ServiceFlag(), 0);
}

// Ticks one to three stay fast and the fourth switches to slow. A reset stops the poll, returns it
// to the fast interval and zeroes the level.
TEST_F(StatusPanelFixture, FourFastTicksThenSlowUntilReset)
{
    panel.StartSignalPoll();
    for (int tick = 0; tick < 3; ++tick) {
        PollSignal();
        EXPECT_EQ(panel.SignalPollInterval(), StatusPanel::kFastSignalInterval) << tick;
    }
    PollSignal();
    EXPECT_EQ(panel.SignalPollInterval(), StatusPanel::kSlowSignalInterval);

    panel.ResetSignalPoll();
    EXPECT_FALSE(panel.IsSignalPollRunning());
    EXPECT_EQ(panel.SignalPollInterval(), StatusPanel::kFastSignalInterval);
    EXPECT_EQ(panel.SignalLevel(), 0);
}

// With the engine's defaults, two ticks reach level 5.
TEST_F(StatusPanelFixture, FailedQualityReadDropsToLevelZeroAndKeepsTexts)
{
    PollSignal();
    PollSignal();
    ASSERT_EQ(panel.SignalLevel(), 5);
    // Both reads now return this result; the level falls to 0, but the operator and domain labels
    // keep their last values.
    engine.csqResult = 7401;
    engine.registrationResult = 7401;
    PollSignal();
    EXPECT_EQ(panel.SignalLevel(), 0);
    EXPECT_EQ(panel.OperatorText(), QString("Operator"));
    EXPECT_EQ(panel.DomainText(), QString("P C"));
}

struct RegistrationRow {
    const char* name;
    const char* registration;
    QString operatorText;
    QString domain;
};

// One listed operator name is replaced by a numbered text. "Not Found" and an empty registration
// both show the not-found text and clear the domain.
TEST_F(StatusPanelFixture, RegistrationShowsOperatorOrNotFound)
{
    const RegistrationRow rows[] = {
        {"Operator", "registered", "Operator", "P C"},
        {"China Mobile", "registered", NumberedTexts::Text(1077), "P C"},
        {"Not Found", "registered", NumberedTexts::Text(1084), ""},
        {"Operator", "", NumberedTexts::Text(1084), ""},
    };
    for (const RegistrationRow& row : rows) {
        engine.operatorName = row.name;
        engine.registration = row.registration;
        PollSignal();
        EXPECT_EQ(panel.OperatorText(), row.operatorText) << row.name << "/" << row.registration;
        EXPECT_EQ(panel.DomainText(), row.domain) << row.name << "/" << row.registration;
    }
}

// ROAM_ON sets "R", and ROAM_OFF and empty text clear it. Unknown text leaves the label as it was,
// whether set or clear.
TEST_F(StatusPanelFixture, RoamingTextSetsClearsOrLeavesTheLabel)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ROAM_ON", "R"}, {"garbage", "R"}, {"ROAM_OFF", ""}, {"garbage", ""}, {"ROAM_ON", "R"}, {"", ""},
    };
    for (const auto& [roaming, shown] : rows) {
        engine.roaming = roaming;
        PollSignal();
        EXPECT_EQ(panel.RoamingText(), QString(shown)) << roaming;
    }
}

// The bar shows a usual operator name whole; beside the roaming mark, or when very long, it is cut.
TEST_F(StatusPanelFixture, OperatorNameTakesTheRoomTheRoamingMarkLeaves)
{
    // This reads the visible label, which may be cut, while OperatorText keeps the whole name, as
    // the last check shows.
    const auto shown = [this] { return panel.findChild<QLabel*>(QStringLiteral("Label_Operator"))->text(); };
    engine.operatorName = QStringLiteral("Orange France");
    PollSignal();
    EXPECT_EQ(shown(), QStringLiteral("Orange France"));
    engine.roaming = QStringLiteral("ROAM_ON");
    PollSignal();
    // When cut, the label ends with the ellipsis character U+2026.
    EXPECT_TRUE(shown().endsWith(QChar(0x2026))) << shown().toStdString();
    engine.roaming = QStringLiteral("ROAM_OFF");
    PollSignal();
    EXPECT_EQ(shown(), QStringLiteral("Orange France"));
    EXPECT_EQ(panel.OperatorText(), QStringLiteral("Orange France"));
}

// memset leaves no terminator anywhere. The operator text stops at 68 characters, and the domain
// field's text matches no domain.
TEST_F(StatusPanelFixture, UnterminatedRegistrationNoticeIsReadWithinItsFields)
{
    MEC_RegistrationNotice notice;
    std::memset(&notice, 'A', sizeof notice);
    panel.OnZdonNotify(RegistrationNoticeOf(notice));
    EXPECT_EQ(panel.OperatorText(), QString(68, QLatin1Char('A')));
    EXPECT_EQ(panel.DomainText(), QString());
}

TEST_F(StatusPanelFixture, DomainNoLongerReportedClearsTheLabel)
{
    PollSignal();
    ASSERT_EQ(panel.DomainText(), QString("P C"));
    // 255 clears the label both on a poll tick and on the network read below.
    engine.domain = 255;
    PollSignal();
    EXPECT_EQ(panel.DomainText(), QString());
    engine.domain = NetworkParams::CircuitOnly;
    ReadNetwork(false);
    EXPECT_EQ(panel.DomainText(), QString("C"));
    engine.domain = 255;
    ReadNetwork(false);
    EXPECT_EQ(panel.DomainText(), QString());
}

} // namespace
