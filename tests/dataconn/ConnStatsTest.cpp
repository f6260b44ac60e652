/*
 * Tests the connection statistics and their texts. UpdateStatistics keeps running totals from raw
 * interface counters and a time in milliseconds. It gives a rate for each read until a ring fills
 * at the fifth read, and averages over the ring after that. When a raw count passes the limit it
 * returns true, and later raw counts are added to the saved totals. The text helpers show traffic
 * in KB, MB or GB and durations as packed hours, minutes and seconds.
 */
#include "dataconn/ConnStats.h"
#include "dataconn/ConnectionTexts.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

TEST(ConnStats, FirstFourReadsRatePerReadThenFiveSampleAverages)
{
    ConnStats s;
    ResetStatistics(s, 0);
    // 1280 bytes a second sent: 10 kbit/s; one slow read of 2 s in the ring.
    const std::int64_t at[] = {1000, 2000, 3000, 5000, 6000, 7000};
    const std::uint64_t sent[] = {1280, 2560, 3840, 6400, 7680, 8960};
    for (int i = 0; i < 4; ++i) {
        UpdateStatistics(s, sent[i], 0, at[i]);
        // Before the ring fills, the rate is the bytes since the previous read over one second,
        // divided by 128 for kbit/s; for example, (2560 - 1280) / 128 = 10.
        EXPECT_DOUBLE_EQ(s.sendRate, double(sent[i] - (i ? sent[i - 1] : 0)) / 128) << i;
        EXPECT_FALSE(s.ringFull);
    }
    UpdateStatistics(s, sent[4], 0, at[4]);
    EXPECT_TRUE(s.ringFull);
    // Ring full: 7680 bytes over the 6 s since the reset at 0 gives 7680 / (6 * 128) = 10.
    EXPECT_DOUBLE_EQ(s.sendRate, 7680.0 / (6 * 128));
    UpdateStatistics(s, sent[5], 0, at[5]);
    // The oldest entry is now the read at 1000 ms: 8960 - 1280 = 7680 bytes over 6 s, 10 again.
    EXPECT_DOUBLE_EQ(s.sendRate, (8960.0 - 1280) / (6 * 128));
    EXPECT_EQ(s.durationSeconds, 7u);
    EXPECT_DOUBLE_EQ(s.sentKB, 8960.0 / 1024);
}

TEST(ConnStats, ARawCountAboveTheLimitIsClearedAndTotalsCarryOn)
{
    ConnStats s;
    ResetStatistics(s, 0);
    EXPECT_FALSE(UpdateStatistics(s, 4'000'000'000ULL, 10, 1000));
    EXPECT_TRUE(UpdateStatistics(s, 4'290'000'001ULL, 20, 2000));
    EXPECT_EQ(s.totalSent, 4'290'000'001ULL);
    // The counters start again from 0: totals are the saved ones plus the new raw counts.
    EXPECT_FALSE(UpdateStatistics(s, 1000, 5, 3000));
    EXPECT_EQ(s.totalSent, 4'290'001'001ULL);
    EXPECT_EQ(s.totalReceived, 25u);
    EXPECT_DOUBLE_EQ(s.sendRate, 1000.0 / 128);
}

TEST(ConnStats, ReadingsInsideOneSecondGiveNoRateInsteadOfDividingByZero)
{
    ConnStats s;
    ResetStatistics(s, 0);
    // Times 1 to 6 ms: the whole span is under one second, so the rate stays 0.
    for (int i = 1; i <= 6; ++i)
        UpdateStatistics(s, std::uint64_t(i) * 100, 0, i);
    EXPECT_DOUBLE_EQ(s.sendRate, 0);
}

struct UnitCase {
    const char* name;
    double kb;
    const char* text;
};

void PrintTo(const UnitCase& c, std::ostream* out)
{
    *out << c.name;
}

class TrafficUnits : public testing::TestWithParam<UnitCase> {};

TEST_P(TrafficUnits, ShowsTheAmountInItsUnit)
{
    EXPECT_EQ(TrafficText(GetParam().kb), QString::fromLatin1(GetParam().text));
}

// Just under 1024 KB still shows in KB with two decimals; 2048 KB shows as 2.00MB and 2097152 KB
// as 2.00GB.
const UnitCase kUnits[] = {
    {"KB", 500, "500.00KB"},
    {"JustBelowMB", 1023.994, "1023.99KB"},
    {"MB", 2048, "2.00MB"},
    {"GB", 2097152, "2.00GB"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TrafficUnits, testing::ValuesIn(kUnits),
                         [](const auto& test) { return std::string(test.param.name); });

// Without a language pack the unit texts are empty: what remains are the figures.
TEST(ConnectionTexts, DurationAndRates)
{
    // 3725 s is 1 h 2 min 5 s, two digits each. 100 hours widen the hour part to three digits.
    EXPECT_EQ(FormatDuration(3725), QStringLiteral("010205"));
    EXPECT_EQ(FormatDuration(0), QStringLiteral("000000"));
    EXPECT_EQ(FormatDuration(100 * 3600 + 59), QStringLiteral("1000059"));
    // 1536 shows as 1536 / 1024 = 1.50, while 12.5 keeps its value.
    EXPECT_EQ(RateText(1536), QStringLiteral("1.50"));
    EXPECT_EQ(RateText(12.5), QStringLiteral("12.50"));
}

} // namespace
