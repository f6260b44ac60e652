/*
 * Tests BillingPeriodStart, which finds the last billing day on or before today with the day
 * clamped to the month's length, and TrafficLimitWatch, which compares the bytes used in a month
 * against a limit in MB. Check takes the date and the bytes used and returns Notice the first time
 * usage reaches the notice percentage, then Disconnect at the limit only when disconnectAtLimit is
 * set, and None for repeats within the month. A new month starts over.
 */
#include "dataconn/TrafficLimit.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct PeriodCase {
    const char* name;
    QDate today;
    int billingDay;
    QDate start;
};

void PrintTo(const PeriodCase& c, std::ostream* out)
{
    *out << c.name;
}

// Day 31 clamps to 28 in February 2026; on 30 March, March's 31st is still ahead, so the start is
// February's clamped 28th; day 30 in 2028 clamps to 29 February; 3 January with day 5 goes back to
// 5 December of the year before.
const PeriodCase kPeriods[] = {
    {"OnTheBillingDay", QDate(2026, 5, 15), 15, QDate(2026, 5, 15)},
    {"AfterIt", QDate(2026, 5, 20), 15, QDate(2026, 5, 15)},
    {"BeforeItIsLastMonths", QDate(2026, 5, 14), 15, QDate(2026, 4, 15)},
    {"Day31InFebruary", QDate(2026, 2, 28), 31, QDate(2026, 2, 28)},
    {"Day31InMarchBeforeIt", QDate(2026, 3, 30), 31, QDate(2026, 2, 28)},
    {"Day30LeapFebruary", QDate(2028, 3, 1), 30, QDate(2028, 2, 29)},
    {"AcrossTheYear", QDate(2027, 1, 3), 5, QDate(2026, 12, 5)},
    {"FirstOfTheMonth", QDate(2026, 7, 1), 1, QDate(2026, 7, 1)},
};

class BillingPeriod : public testing::TestWithParam<PeriodCase> {};

TEST_P(BillingPeriod, StartsOnTheLastBillingDayNotAfterToday)
{
    EXPECT_EQ(BillingPeriodStart(GetParam().today, GetParam().billingDay), GetParam().start);
}

INSTANTIATE_TEST_SUITE_P(Cases, BillingPeriod, testing::ValuesIn(kPeriods),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(TrafficLimitWatch, NoticeThenDisconnectOnceAMonth)
{
    TrafficLimitSettings s;
    s.limitMB = 100;
    s.noticePercent = 80;
    s.disconnectAtLimit = true;
    TrafficLimitWatch watch(s);
    const QDate may(2026, 5, 1);
    // Bytes per MB: the 100 MB limit is 104857600 bytes and the notice point 80 % of that, so 79
    // MB stays below and 80 MB reaches it.
    const std::uint64_t mb = 1024 * 1024;
    EXPECT_EQ(watch.Check(may, 79 * mb), LimitStep::None);
    EXPECT_EQ(watch.Check(may, 80 * mb), LimitStep::Notice);
    // Between notice and limit, and after the disconnect, nothing more is signalled that month.
    EXPECT_EQ(watch.Check(may, 90 * mb), LimitStep::None);
    EXPECT_EQ(watch.Check(may, 100 * mb), LimitStep::Disconnect);
    EXPECT_EQ(watch.Check(may, 120 * mb), LimitStep::None);
    EXPECT_EQ(watch.Check(QDate(2026, 6, 1), 85 * mb), LimitStep::Notice) << "a new month warns again";
}

TEST(TrafficLimitWatch, WithoutDisconnectTheLimitOnlyWarns)
{
    TrafficLimitSettings s;
    s.limitMB = 10;
    TrafficLimitWatch watch(s);
    // Without disconnectAtLimit, 50 MB against a 10 MB limit gives one Notice only, and later
    // growth gives None.
    EXPECT_EQ(watch.Check(QDate(2026, 5, 1), 50ULL * 1024 * 1024), LimitStep::Notice);
    EXPECT_EQ(watch.Check(QDate(2026, 5, 1), 60ULL * 1024 * 1024), LimitStep::None);
    EXPECT_EQ(TrafficLimitWatch().Check(QDate(2026, 5, 1), ~0ULL), LimitStep::None) << "no limit set";
}

} // namespace
