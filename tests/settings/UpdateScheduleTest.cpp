/*
 * Checks when an update check falls due and how the update launcher paces and reads its settings.
 * The parameterized cases give UpdateDue a schedule type and a last-update date string, all
 * measured against one fixed today. The launcher tests first drive its tick counter through to its
 * single decision. They then write CONFIG entries to an INI file in a temporary directory and read
 * them back through ReadSettings.
 */
#include "settings/UpdateSchedule.h"

#include "platform/core/ProfileIni.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every relative date in the cases is counted from this fixed day, so the results never depend on
// the real calendar.
const QDate kToday(2026, 3, 15);

struct DueCase {
    const char* name;
    int type;
    QString last;
    bool due;
};

class UpdateDueTest : public testing::TestWithParam<DueCase> {};

TEST_P(UpdateDueTest, DecidesFromTypeAndLastDate)
{
    EXPECT_EQ(UpdateDue(GetParam().type, GetParam().last, kToday), GetParam().due);
}

// QString::arg of an int adds no padding, so six days back from 2026-03-15 gives "2026.3.9". A
// negative count gives a future date: DaysAgo(-40) is 2026.4.24.
QString DaysAgo(int days)
{
    const QDate d = kToday.addDays(-days);
    return QStringLiteral("%1.%2.%3").arg(d.year()).arg(d.month()).arg(d.day());
}

// The boundaries shown are these. Type 2 is due from seven days, and types 3 and 4 from
// thirty-one. A future date counts by its distance. An empty or impossible date is due.
// "2026.03.08" lies seven days back, so it is due with its zeros too.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateDueTest,
    testing::Values(DueCase{"EveryStart", 1, DaysAgo(0), true},
                    DueCase{"WeeklySixDays", 2, DaysAgo(6), false},
                    DueCase{"WeeklySevenDays", 2, DaysAgo(7), true},
                    DueCase{"MonthlyThirtyDays", 3, DaysAgo(30), false},
                    DueCase{"MonthlyThirtyOneDays", 3, DaysAgo(31), true},
                    DueCase{"FutureCountsByDistance", 3, DaysAgo(-40), true},
                    DueCase{"FutureWeeklySixDays", 2, DaysAgo(-6), false},
                    DueCase{"TypeFourIsMonthly", 4, DaysAgo(30), false},
                    DueCase{"LeadingZeros", 2, QStringLiteral("2026.03.08"), true},
                    DueCase{"NoDateIsDue", 2, QString(), true},
                    DueCase{"NotADateIsDue", 3, QStringLiteral("2026.13.40"), true}),
    [](const auto& test) { return std::string(test.param.name); });

class UpdateLauncherTest : public testing::Test {
protected:
    std::string Ini() const { return (m_dir.path() + QStringLiteral("/update.ini")).toStdString(); }
    QTemporaryDir m_dir;
};

// The first 120 ticks return Wait and only tick 121 gives StopAndCheck. ResetTicks starts the
// count again, so the next tick waits.
TEST_F(UpdateLauncherTest, DecidesOnceOnTheHundredAndTwentyFirstTick)
{
    UpdateLauncher launcher;
    int decisions = 0;
    for (int tick = 1; tick <= 121; ++tick) {
        const UpdateLauncher::Tick result = launcher.OnTick(kToday);
        if (result != UpdateLauncher::Tick::Wait) {
            ++decisions;
            EXPECT_EQ(tick, 121);
            EXPECT_EQ(result, UpdateLauncher::Tick::StopAndCheck);
        }
    }
    EXPECT_EQ(decisions, 1);
    launcher.ResetTicks();
    EXPECT_EQ(launcher.OnTick(kToday), UpdateLauncher::Tick::Wait);
}

// A missing file leaves the defaults: disabled, type 1. Once the three entries are written, the
// tick after kDecisionTick waiting ticks decides StopNotDue, because six days is inside the weekly
// span.
TEST_F(UpdateLauncherTest, ReadsTheIniAndKeepsDefaultsForMissingEntries)
{
    UpdateLauncher missing;
    missing.ReadSettings(Ini());
    EXPECT_FALSE(missing.Enabled());
    EXPECT_EQ(missing.Type(), 1);

    platform::WritePrivateProfileString("CONFIG", "UseUpdate", "1", Ini());
    platform::WritePrivateProfileString("CONFIG", "UpdateType", "2", Ini());
    platform::WritePrivateProfileString("CONFIG", "LastUpdateTime", DaysAgo(6).toStdString(), Ini());
    UpdateLauncher weekly;
    weekly.ReadSettings(Ini());
    EXPECT_TRUE(weekly.Enabled());
    EXPECT_EQ(weekly.Type(), 2);
    for (int tick = 0; tick < UpdateLauncher::kDecisionTick; ++tick)
        weekly.OnTick(kToday);
    EXPECT_EQ(weekly.OnTick(kToday), UpdateLauncher::Tick::StopNotDue);
}

} // namespace
