#include "dataconn/DataLogBook.h"


#include <cstring>

namespace {

constexpr std::size_t kSentOffset = 56;
constexpr std::size_t kReceivedOffset = 64;
constexpr std::size_t kIpOffset = 93;
constexpr std::size_t kUserNameWidth = 40;  // 39 characters and the terminator

unsigned char* bytesOf(MEC_CallEntryRecord& r) { return reinterpret_cast<unsigned char*>(&r); }
const unsigned char* bytesOf(const MEC_CallEntryRecord& r) { return reinterpret_cast<const unsigned char*>(&r); }

// Copies at most width - 1 bytes of UTF-8 without splitting a character.
void copyUtf8(char* field, std::size_t width, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    std::size_t n = std::min<std::size_t>(std::size_t(utf8.size()), width - 1);
    while (n > 0 && n < std::size_t(utf8.size()) && (static_cast<unsigned char>(utf8[qsizetype(n)]) & 0xC0) == 0x80)
        --n;
    std::memcpy(field, utf8.constData(), n);
}

double doubleAt(const MEC_CallEntryRecord& r, std::size_t offset)
{
    double value = 0;
    std::memcpy(&value, bytesOf(r) + offset, sizeof value);
    return value;
}

} // namespace

QDateTime ConnectionStartTime(const QDateTime& endTime, std::uint32_t durationSeconds)
{
    // Calendar arithmetic as on file times: no daylight-saving jumps in between.
    const QDateTime naive(endTime.date(), endTime.time(), Qt::UTC);
    const QDateTime start = naive.addSecs(-qint64(durationSeconds));
    return QDateTime(start.date(), start.time());
}

MEC_CallEntryRecord BuildLogEntry(const PendingConnection& c)
{
    MEC_CallEntryRecord r{};
    r.reserved0 = sizeof r;
    copyUtf8(r.number, kUserNameWidth, c.userName);
    r.duration = std::int32_t(c.durationSeconds);
    const double sent = double(c.bytesSent);
    const double received = double(c.bytesReceived);
    std::memcpy(bytesOf(r) + kSentOffset, &sent, sizeof sent);
    std::memcpy(bytesOf(r) + kReceivedOffset, &received, sizeof received);
    r.listType = 4;
    const QDateTime start = ConnectionStartTime(c.endTime, c.durationSeconds);
    r.year = std::uint16_t(start.date().year());
    r.month = std::uint16_t(start.date().month());
    r.day = std::uint16_t(start.date().day());
    r.hour = std::uint16_t(start.time().hour());
    r.minute = std::uint16_t(start.time().minute());
    r.second = std::uint16_t(start.time().second());
    r.location = 2;
    copyUtf8(reinterpret_cast<char*>(bytesOf(r) + kIpOffset), sizeof r - kIpOffset, c.ipAddress);
    return r;
}

QDate EntryStartDate(const MEC_CallEntryRecord& e)
{
    return QDate(e.year, e.month, e.day);
}

double EntryBytesSent(const MEC_CallEntryRecord& e) { return doubleAt(e, kSentOffset); }
double EntryBytesReceived(const MEC_CallEntryRecord& e) { return doubleAt(e, kReceivedOffset); }

QString EntryIpAddress(const MEC_CallEntryRecord& e)
{
    const char* text = reinterpret_cast<const char*>(bytesOf(e) + kIpOffset);
    return QString::fromUtf8(text, qsizetype(strnlen(text, sizeof e - kIpOffset)));
}

QDate LogCutOffDate(const QDate& today)
{
    int year = today.year();
    int month = today.month() - 3;
    if (month < 1) {
        month += 12;
        --year;
    }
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
