#pragma once

#include "engine/callrecords/TBL_Cr.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// A finished connection, as the connection window hands it to the log.
struct PendingConnection {
    QDateTime endTime;  // local time
    std::uint32_t durationSeconds = 0;
    QString userName;
    std::uint64_t bytesSent = 0;
    std::uint64_t bytesReceived = 0;
    QString ipAddress;
};

// The start of a connection that ended at endTime (local calendar time, no time zone rules):
// end minus duration on the calendar, across midnight, month and year ends.
QDateTime ConnectionStartTime(const QDateTime& endTime, std::uint32_t durationSeconds);

// The connection-log entry of a finished connection.
ConnectionLogEntry BuildLogEntry(const PendingConnection& connection);

// The oldest start date the log keeps on `today`: three months back, the day moved to the
// last day of a shorter month.
QDate LogCutOffDate(const QDate& today);

// The traffic of the stored connections in a date range: at most 6400 rows; the 6401st row
// overwrites the first, and so on.
class StatisticsTable {
public:
    static constexpr std::size_t kCapacity = 6400;

    struct Row {
        QDate date;
        double sent = 0;
        double received = 0;
        QString ipAddress;
    };

    void Clear();
    void Append(Row row);
    // The rows in table order (index 0 first).
    const std::vector<Row>& Rows() const { return m_rows; }
    double TotalSent() const;
    double TotalReceived() const;

private:
    std::vector<Row> m_rows;
    std::size_t m_next = 0;
};
