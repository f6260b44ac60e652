/*
 * Turns a finished connection into a log entry, works out the log's three-month cut-off date, and
 * keeps a fixed-size traffic table that wraps around once full. The start time is the end's
 * wall-clock reading minus the duration, so no time-zone rule shifts it.
 */
#include "dataconn/DataLogBook.h"

QDateTime ConnectionStartTime(const QDateTime& endTime, std::uint32_t durationSeconds)
{
    // Calendar arithmetic as on file times: no daylight-saving jumps in between.
    const QDateTime naive(endTime.date(), endTime.time(), Qt::UTC);
    // For example, an end at 00:30 with 3600 seconds gives 23:30 on the day before, handed back as
    // local time.
    const QDateTime start = naive.addSecs(-qint64(durationSeconds));
    return QDateTime(start.date(), start.time());
}

ConnectionLogEntry BuildLogEntry(const PendingConnection& c)
{
    ConnectionLogEntry entry;
    entry.start = ConnectionStartTime(c.endTime, c.durationSeconds);
    entry.durationSeconds = c.durationSeconds;
    entry.userName = c.userName;
    entry.bytesSent = double(c.bytesSent);
    entry.bytesReceived = double(c.bytesReceived);
    entry.ipAddress = c.ipAddress;
    return entry;
}

QDate LogCutOffDate(const QDate& today)
{
    int year = today.year();
    int month = today.month() - 3;
    if (month < 1) {
        month += 12;
        --year;
    }
    // For example, on 31 May 2024 the month becomes 2, so the day is capped to 29, giving 29 Feb
    // 2024.
    int day = today.day();
    if (day == 31 && (month == 4 || month == 6 || month == 9 || month == 11))
        day = 30;
    if (month == 2)
        day = std::min(day, QDate::isLeapYear(year) ? 29 : 28);
    return QDate(year, month, day);
}

void StatisticsTable::Clear()
{
    m_rows.clear();
    m_next = 0;
}

void StatisticsTable::Append(Row row)
{
    if (m_rows.size() < kCapacity) {
        m_rows.push_back(std::move(row));
        return;
    }
    // Once the table is full, m_next marks the oldest row. Row 6401 overwrites index 0 and m_next
    // becomes 1, so Rows() is no longer in arrival order.
    m_rows[m_next] = std::move(row);
    m_next = (m_next + 1) % kCapacity;
}

double StatisticsTable::TotalSent() const
{
    double sum = 0;
    for (const Row& r : m_rows)
        sum += r.sent;
    return sum;
}

double StatisticsTable::TotalReceived() const
{
    double sum = 0;
    for (const Row& r : m_rows)
        sum += r.received;
    return sum;
}
