/*
 * Keeps the call records and the connection log in the engine's call-entry store, converting
 * between MEC_CallEntryRecord and CallEntry or ConnectionLogEntry. A call-entry walk keeps the
 * engine's cursor record in m_walk. FirstCallEntry resets it and NextCallEntry continues from it,
 * so only one such walk runs at a time. Log entries reuse the record's free bytes for their
 * figures. Every status follows the engine, with the low 16 bits zero on success.
 */
#include "engine/callrecords/TBL_Cr.h"

#include "devengine/devctl.h"
#include "devengine/engine/TextBounds.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

// Defined here so that only this file needs MEC_CallEntryRecord; the header reaches it only
// through m_walk's pointer.
struct TBL_Cr::Walk {
    MEC_CallEntryRecord record{};
};

namespace {

// This program writes at most 32 characters of a number.
constexpr std::size_t kNumberChars = 32;

// A connection-log entry keeps the user name in the number field and its figures in the bytes
// the call records leave free: bytes sent and received as doubles, the address as text.
constexpr std::size_t kUserNameWidth = 40;  // 39 bytes and the terminator
constexpr std::size_t kSentOffset = 56;
constexpr std::size_t kReceivedOffset = 64;
constexpr std::size_t kIpOffset = 93;
// Breaks the build if devctl.h moves the reserved bytes. Sent must start at reserved56, received
// must end before listType, and the address must start at reserved93.
static_assert(kSentOffset == offsetof(MEC_CallEntryRecord, reserved56)
              && kReceivedOffset + sizeof(double) <= offsetof(MEC_CallEntryRecord, listType)
              && kIpOffset == offsetof(MEC_CallEntryRecord, reserved93));

unsigned char* bytesOf(MEC_CallEntryRecord& r) { return reinterpret_cast<unsigned char*>(&r); }
const unsigned char* bytesOf(const MEC_CallEntryRecord& r) { return reinterpret_cast<const unsigned char*>(&r); }

void copyUtf8(char* field, std::size_t width, const QString& text)
{
    devengine::copyBounded(field, width, text.toStdString());
}

QString textOf(const char* field, std::size_t width)
{
    return QString::fromUtf8(field, qsizetype(strnlen(field, width)));
}

double doubleAt(const MEC_CallEntryRecord& r, std::size_t offset)
{
    double value = 0;
    std::memcpy(&value, bytesOf(r) + offset, sizeof value);
    return value;
}

MEC_CallEntryRecord LogRecordOf(const ConnectionLogEntry& entry)
{
    MEC_CallEntryRecord r{};
    r.reserved0 = sizeof r;
    copyUtf8(r.number, kUserNameWidth, entry.userName);
    r.duration = std::int32_t(entry.durationSeconds);
    std::memcpy(bytesOf(r) + kSentOffset, &entry.bytesSent, sizeof(double));
    std::memcpy(bytesOf(r) + kReceivedOffset, &entry.bytesReceived, sizeof(double));
    r.listType = TBL_Cr::kConnectionLog;
    const QDate day = entry.start.date();
    const QTime time = entry.start.time();
    r.year = std::uint16_t(day.year());
    r.month = std::uint16_t(day.month());
    r.day = std::uint16_t(day.day());
    r.hour = std::uint16_t(time.hour());
    r.minute = std::uint16_t(time.minute());
    r.second = std::uint16_t(time.second());
    r.location = TBL_Cr::kPcLocation;
    // The address runs from byte 93 to the end of the record, so its width follows sizeof r.
    copyUtf8(reinterpret_cast<char*>(bytesOf(r) + kIpOffset), sizeof r - kIpOffset, entry.ipAddress);
    return r;
}

ConnectionLogEntry LogEntryOf(const MEC_CallEntryRecord& r)
{
    ConnectionLogEntry entry;
    entry.entryIndex = r.entryIndex;
    entry.start = QDateTime(QDate(r.year, r.month, r.day), QTime(r.hour, r.minute, r.second));
    // A negative stored duration becomes 0 instead of wrapping to a huge unsigned count: -5 reads
    // back as 0.
    entry.durationSeconds = std::uint32_t(std::max(r.duration, 0));
    entry.userName = textOf(r.number, sizeof r.number);
    entry.bytesSent = doubleAt(r, kSentOffset);
    entry.bytesReceived = doubleAt(r, kReceivedOffset);
    entry.ipAddress = textOf(reinterpret_cast<const char*>(bytesOf(r) + kIpOffset), sizeof r - kIpOffset);
    return entry;
}

CallEntry EntryOf(const MEC_CallEntryRecord& record)
{
    CallEntry entry;
    entry.entryIndex = record.entryIndex;
    // strnlen bounds the copy by the field, so a number that fills it without a terminator is read
    // only up to the field's end.
    entry.number.assign(record.number, strnlen(record.number, sizeof record.number));
    entry.durationSeconds = record.duration;
    entry.listType = record.listType;
    entry.year = record.year;
    entry.month = record.month;
    entry.day = record.day;
    entry.hour = record.hour;
    entry.minute = record.minute;
    entry.second = record.second;
    return entry;
}

MEC_CallEntryRecord RecordOf(const CallEntry& entry)
{
    MEC_CallEntryRecord record{};
    record.entryIndex = entry.entryIndex;
    // At most 32 bytes are copied, and record{} left every other byte zero. A 10-character number
    // is thus followed by a zero byte, and a 40-character one keeps its first 32.
    std::memcpy(record.number, entry.number.data(), std::min(entry.number.size(), kNumberChars));
    record.duration = entry.durationSeconds;
    record.listType = entry.listType;
    record.year = entry.year;
    record.month = entry.month;
    record.day = entry.day;
    record.hour = entry.hour;
    record.minute = entry.minute;
    record.second = entry.second;
    record.location = TBL_Cr::kPcLocation;
    return record;
}

} // namespace

TBL_Cr::TBL_Cr()
    : m_walk(std::make_unique<Walk>())
{
}

// Defaulted here, where Walk is complete, because unique_ptr's deleter needs the full type.
TBL_Cr::~TBL_Cr() = default;

int TBL_Cr::FirstCallEntry(std::uint8_t listType, CallEntry& entry)
{
    MEC_CallEntryRecord& walk = m_walk->record;
    // The cursor is cleared and aimed at listType in the PC store before the engine fills it.
    // entry is written only on success, so a failing call leaves the caller's entry as it was.
    walk = MEC_CallEntryRecord{};
    walk.listType = listType;
    walk.location = kPcLocation;
    const int status = MEC_GetFirstCallEntry(listType, &walk);
    if ((status & 0xffff) == 0)
        entry = EntryOf(walk);
    return status;
}

int TBL_Cr::NextCallEntry(CallEntry& entry)
{
    // Continues from the record that the last First or Next call left in m_walk. Called before any
    // FirstCallEntry, it passes the zeroed record the constructor made.
    const int status = MEC_GetNextCallEntry(&m_walk->record);
    if ((status & 0xffff) == 0)
        entry = EntryOf(m_walk->record);
    return status;
}

int TBL_Cr::SaveCallEntry(const CallEntry& entry)
{
    MEC_CallEntryRecord record = RecordOf(entry);
    return MEC_SaveCallEntry(&record);
}

int TBL_Cr::DeleteCallEntry(std::int32_t entryIndex)
{
    return MEC_DeleteCallEntry(entryIndex, kPcLocation);
}

int TBL_Cr::ClearCallEntries(std::uint8_t listType)
{
    return MEC_ClearCallEntries(listType, kPcLocation);
}

int TBL_Cr::CallEntryCount(std::uint8_t listType)
{
    return MEC_GetCallEntryCount(listType, kPcLocation);
}

int TBL_Cr::SaveLogEntry(const ConnectionLogEntry& entry)
{
    MEC_CallEntryRecord record = LogRecordOf(entry);
    return MEC_SaveCallEntry(&record);
}

void TBL_Cr::ForEachLogEntry(const std::function<void(const ConnectionLogEntry&)>& visit)
{
    // This record belongs to this walk alone, so listing the log does not disturb a call-entry
    // walk in m_walk. The loop ends at the first status whose low 16 bits are non-zero.
    MEC_CallEntryRecord record{};
    for (int status = MEC_GetFirstCallEntry(kConnectionLog, &record); (status & 0xffff) == 0;
         status = MEC_GetNextCallEntry(&record))
        visit(LogEntryOf(record));
}

int TBL_Cr::DeleteEntry(std::int32_t entryIndex)
{
    // The same engine call as DeleteCallEntry, at the PC location.
    return MEC_DeleteCallEntry(entryIndex, kPcLocation);
}

int TBL_Cr::EntryCount(std::uint8_t listType)
{
    return MEC_GetCallEntryCount(listType, kPcLocation);
}
