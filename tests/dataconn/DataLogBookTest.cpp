/*
 * Checks the date and statistics helpers behind the data log without any engine or widgets.
 * ConnectionStartTime subtracts a duration from an end time across month, leap-day and year ends.
 * BuildLogEntry turns a PendingConnection into a ConnectionLogEntry with that start and the byte
 * counts as doubles. LogCutOffDate goes three months back with the day clamped to the month, and
 * StatisticsTable keeps a fixed number of rows, wrapping onto the oldest, with totals over the
 * rows it holds.
 */
#include "dataconn/DataLogBook.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

TEST(DataLogBook, StartTimeGoesBackAcrossTheMonthEnd)
{
    // 00:00:30 on 1 March minus 60 s falls on the last day of February: the 28th in 2026, the 29th
    // in the leap year 2028.
    const QDateTime end(QDate(2026, 3, 1), QTime(0, 0, 30));
    EXPECT_EQ(ConnectionStartTime(end, 60), QDateTime(QDate(2026, 2, 28), QTime(23, 59, 30)));
    EXPECT_EQ(ConnectionStartTime(QDateTime(QDate(2028, 3, 1), QTime(0, 0, 30)), 60),
              QDateTime(QDate(2028, 2, 29), QTime(23, 59, 30)));
    // Midnight on 1 January minus one second crosses into the year before.
    EXPECT_EQ(ConnectionStartTime(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0)), 1),
              QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
}

TEST(DataLogBook, EntryCarriesTheConnection)
{
    PendingConnection c;
    c.endTime = QDateTime(QDate(2026, 3, 1), QTime(0, 0, 30));
    c.durationSeconds = 60;
    c.userName = QStringLiteral("ann");
    c.bytesSent = 123456789;
    c.bytesReceived = 987654321;
    c.ipAddress = QStringLiteral("10.64.64.1");
    // The start is end minus duration (00:00:30 less 60 s gives 23:59:30 the day before); the
    // integer byte counts come back as doubles, so they are compared with EXPECT_DOUBLE_EQ.
    const ConnectionLogEntry e = BuildLogEntry(c);
    EXPECT_EQ(e.start, QDateTime(QDate(2026, 2, 28), QTime(23, 59, 30)));
    EXPECT_EQ(e.durationSeconds, 60u);
    EXPECT_EQ(e.userName, c.userName);
    EXPECT_DOUBLE_EQ(e.bytesSent, 123456789.0);
    EXPECT_DOUBLE_EQ(e.bytesReceived, 987654321.0);
    EXPECT_EQ(e.ipAddress, c.ipAddress);
}

struct CutOffCase {
    const char* name;
    QDate today;
    QDate cutOff;
};

// Lets gtest name a case in failure output instead of dumping its bytes.
void PrintTo(const CutOffCase& c, std::ostream* out)
{
    *out << c.name;
}

class LogCutOff : public testing::TestWithParam<CutOffCase> {};

TEST_P(LogCutOff, ThreeMonthsBackWithTheDayClamped)
{
    EXPECT_EQ(LogCutOffDate(GetParam().today), GetParam().cutOff);
}

// The day is kept unless the target month is shorter: 31 May gives 28 February, or the 29th in
// 2028; 31 July gives 30 April; 31 March crosses into December of the year before; 2100 has no 29
// February under the century rule.
const CutOffCase kCutOffs[] = {
    {"May31", QDate(2026, 5, 31), QDate(2026, 2, 28)},
    {"May31LeapYear", QDate(2028, 5, 31), QDate(2028, 2, 29)},
    {"May30", QDate(2026, 5, 30), QDate(2026, 2, 28)},
    {"July31", QDate(2026, 7, 31), QDate(2026, 4, 30)},
    {"January15", QDate(2026, 1, 15), QDate(2025, 10, 15)},
    {"March31", QDate(2026, 3, 31), QDate(2025, 12, 31)},
    {"Century1900Rule", QDate(2100, 5, 31), QDate(2100, 2, 28)},
};

INSTANTIATE_TEST_SUITE_P(Cases, LogCutOff, testing::ValuesIn(kCutOffs),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(StatisticsTable, The6401stRowOverwritesTheFirstAndTotalsSumTheTable)
{
    StatisticsTable t;
    // 6402 appends with the first row overwritten by append 6400: appends 6400 and 6401 wrap onto
    // rows 0 and 1, and row 2 still holds the third append.
    for (int i = 0; i < 6402; ++i)
        t.Append({QDate(2026, 1, 1), double(i), 1.0, QString::number(i)});
    ASSERT_EQ(t.Rows().size(), StatisticsTable::kCapacity);
    EXPECT_EQ(t.Rows()[0].ipAddress, QStringLiteral("6400"));
    EXPECT_EQ(t.Rows()[1].ipAddress, QStringLiteral("6401"));
    EXPECT_EQ(t.Rows()[2].ipAddress, QStringLiteral("2"));
    // The sent total must match the rows that survive (values 2 to 6401), not every append; each
    // row received 1.0, so the received total is 6400.
    double expected = 0;
    for (const auto& r : t.Rows())
        expected += r.sent;
    EXPECT_DOUBLE_EQ(t.TotalSent(), expected);
    EXPECT_DOUBLE_EQ(t.TotalReceived(), 6400.0);
    t.Clear();
    EXPECT_TRUE(t.Rows().empty());
}

} // namespace
