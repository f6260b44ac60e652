/*
 * Stores the call-entry lists in the call_entries table, one row per saved MEC_CallEntryRecord,
 * and hands them back one at a time. save binds the record's fields to an INSERT; for the
 * connection log it also reads two byte counters and an IP text at fixed byte offsets in the
 * record. first and next share the CallEntryWalk the store holds by reference: first resets it to
 * a list type and index -1, and each readAfter fetches the row of that kind with the smallest
 * entry_index above the last one returned, then stores that index back. Because every step queries
 * afresh by index, rows deleted between steps do not disturb the walk. Times travel as text
 * "YYYY-MM-DD hh:mm:ss".
 */
#include "devengine/db/CallEntryStore.h"

#include "devengine/db/SqliteSupport.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace devengine {

namespace {

// Byte offsets of the connection log's own fields inside the 126-byte record.
constexpr std::size_t kSentOffset = 56;
// Both counters are 8-byte doubles at 56 and 64, copied with memcpy so that no double pointer is
// formed into the record's bytes.
constexpr std::size_t kReceivedOffset = 64;
constexpr std::size_t kIpOffset = 93;
// The IP field runs from offset 93 to the end of the record; copyText keeps its last byte free for
// the terminator.
constexpr std::size_t kIpWidth = sizeof(MEC_CallEntryRecord) - kIpOffset;
// Written into reserved0 of every record that readAfter returns.
constexpr std::uint32_t kRecordSize = sizeof(MEC_CallEntryRecord);

unsigned char* bytesOf(MEC_CallEntryRecord& r) { return reinterpret_cast<unsigned char*>(&r); }

// Stops at the first NUL or after width bytes, so a field filled to its end without a terminator
// is not read past.
std::string boundedText(const char* text, std::size_t width)
{
    return std::string(text, strnlen(text, width));
}

// Copies at most width - 1 bytes and writes no terminator, so the field must already be zeroed, as
// readAfter does with memset. A null text, from a NULL column, leaves the field unchanged.
void copyText(char* field, std::size_t width, const unsigned char* text)
{
    if (!text)
        return;
    std::size_t n = std::strlen(reinterpret_cast<const char*>(text));
    if (n >= width)
        n = width - 1;
    std::memcpy(field, text, n);
}

// Always writes all six fields, so a record with no time is stored as "0000-00-00 00:00:00". For
// example, 2026/3/7 9:05:00 becomes "2026-03-07 09:05:00".
std::string timeText(const MEC_CallEntryRecord& r)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", unsigned(r.year), unsigned(r.month),
                  unsigned(r.day), unsigned(r.hour), unsigned(r.minute), unsigned(r.second));
    return text;
}

// Sets the time fields only when all six numbers parse. An empty started_at leaves them zero,
// because readAfter has cleared the record.
void readTime(const unsigned char* text, MEC_CallEntryRecord& r)
{
    unsigned y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (text && std::sscanf(reinterpret_cast<const char*>(text), "%u-%u-%u %u:%u:%u", &y, &mo, &d, &h, &mi, &s) == 6) {
        r.year = std::uint16_t(y);
        r.month = std::uint16_t(mo);
        r.day = std::uint16_t(d);
        r.hour = std::uint16_t(h);
        r.minute = std::uint16_t(mi);
        r.second = std::uint16_t(s);
    }
}

}  // namespace

int CallEntryStore::save(MEC_CallEntryRecord& record)
{
    // Types outside 1..4 are refused before the database is touched.
    if (!isListType(record.listType))
        return MEC_ERR_BAD_ARGUMENT;
    Statement s = prepare(m_db,
                          "INSERT INTO call_entries (kind, number, started_at, duration, bytes_sent,"
                          " bytes_received, ip_address) VALUES (?, ?, ?, ?, ?, ?, ?)");
    if (!s)
        return MEC_ERR_DATABASE;
    double sent = 0;
    double received = 0;
    std::string ip;
    // Other list types store zero counters and an empty IP, the same values as the column
    // defaults.
    if (record.listType == kConnectionLog) {
        std::memcpy(&sent, bytesOf(record) + kSentOffset, sizeof sent);
        std::memcpy(&received, bytesOf(record) + kReceivedOffset, sizeof received);
        ip = boundedText(reinterpret_cast<const char*>(bytesOf(record) + kIpOffset), kIpWidth);
    }
    const std::string number = boundedText(record.number, sizeof record.number);
    const std::string started = timeText(record);
    sqlite3_bind_int(s.get(), 1, record.listType);
    sqlite3_bind_text(s.get(), 2, number.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s.get(), 3, started.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(s.get(), 4, record.duration);
    sqlite3_bind_double(s.get(), 5, sent);
    sqlite3_bind_double(s.get(), 6, received);
    sqlite3_bind_text(s.get(), 7, ip.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(s.get()) != SQLITE_DONE)
        return MEC_ERR_DATABASE;
    // entry_index is the INTEGER PRIMARY KEY, so the new rowid is the entry's index, narrowed to
    // the record's 32-bit field.
    record.entryIndex = std::int32_t(sqlite3_last_insert_rowid(m_db));
    return MEC_OK;
}

int CallEntryStore::first(std::uint8_t listType, MEC_CallEntryRecord& out)
{
    if (!isListType(listType))
        return MEC_ERR_BAD_ARGUMENT;
    // Starting at -1 makes the first readAfter return the lowest index of that type.
    m_walk = CallEntryWalk{listType, -1};
    return readAfter(-1, out);
}

int CallEntryStore::next(MEC_CallEntryRecord& out)
{
    // Before any first call the walk's type is 0, which fails isListType, so next reports nothing
    // stored.
    if (!isListType(m_walk.listType))
        return MEC_ERR_NOTHING_STORED;
    return readAfter(m_walk.lastIndex, out);
}

int CallEntryStore::readAfter(std::int64_t afterIndex, MEC_CallEntryRecord& out)
{
    Statement s = prepare(m_db,
                          "SELECT entry_index, number, started_at, duration, bytes_sent, bytes_received,"
                          " ip_address FROM call_entries WHERE kind = ? AND entry_index > ?"
                          " ORDER BY entry_index LIMIT 1");
    if (!s)
        return MEC_ERR_DATABASE;
    sqlite3_bind_int(s.get(), 1, m_walk.listType);
    sqlite3_bind_int64(s.get(), 2, afterIndex);
    // One row per call: the row of this kind with the next higher index, found through the
    // call_entries_by_kind index.
    const int step = sqlite3_step(s.get());
    if (step == SQLITE_DONE)
        return MEC_ERR_NOTHING_STORED;
    if (step != SQLITE_ROW)
        return MEC_ERR_DATABASE;
    // Clears the whole record, so texts copied without a terminator end in NUL and fields this
    // type does not use read as zero.
    std::memset(static_cast<void*>(&out), 0, sizeof out);
    // lastIndex moves only when a row is found, so after the end of the list every further next
    // keeps returning MEC_ERR_NOTHING_STORED.
    m_walk.lastIndex = sqlite3_column_int64(s.get(), 0);
    out.reserved0 = kRecordSize;
    out.entryIndex = std::int32_t(m_walk.lastIndex);
    copyText(out.number, sizeof out.number, sqlite3_column_text(s.get(), 1));
    readTime(sqlite3_column_text(s.get(), 2), out);
    out.duration = sqlite3_column_int(s.get(), 3);
    out.listType = m_walk.listType;
    out.location = 2;
    if (m_walk.listType == kConnectionLog) {
        const double sent = sqlite3_column_double(s.get(), 4);
        const double received = sqlite3_column_double(s.get(), 5);
        std::memcpy(bytesOf(out) + kSentOffset, &sent, sizeof sent);
        std::memcpy(bytesOf(out) + kReceivedOffset, &received, sizeof received);
        copyText(reinterpret_cast<char*>(bytesOf(out) + kIpOffset), kIpWidth, sqlite3_column_text(s.get(), 6));
    }
    return MEC_OK;
}

int CallEntryStore::remove(std::int32_t entryIndex)
{
    Statement s = prepare(m_db, "DELETE FROM call_entries WHERE entry_index = ?");
    if (!s)
        return MEC_ERR_DATABASE;
    sqlite3_bind_int(s.get(), 1, entryIndex);
    if (sqlite3_step(s.get()) != SQLITE_DONE)
        return MEC_ERR_DATABASE;
    // entry_index is the primary key, so at most one row matches; zero changes means no entry had
    // that index.
    return sqlite3_changes(m_db) == 1 ? int(MEC_OK) : int(MEC_ERR_NOTHING_STORED);
}

int CallEntryStore::clear(std::uint8_t listType)
{
    if (!isListType(listType))
        return MEC_ERR_BAD_ARGUMENT;
    Statement s = prepare(m_db, "DELETE FROM call_entries WHERE kind = ?");
    if (!s)
        return MEC_ERR_DATABASE;
    sqlite3_bind_int(s.get(), 1, listType);
    // Clearing an empty list still returns MEC_OK.
    return sqlite3_step(s.get()) == SQLITE_DONE ? int(MEC_OK) : int(MEC_ERR_DATABASE);
}

int CallEntryStore::count(std::uint8_t listType)
{
    // An unknown type counts as 0 entries, while a read failure gives -1.
    if (!isListType(listType))
        return 0;
    Statement s = prepare(m_db, "SELECT COUNT(*) FROM call_entries WHERE kind = ?");
    if (!s)
        return -1;
    sqlite3_bind_int(s.get(), 1, listType);
    if (sqlite3_step(s.get()) != SQLITE_ROW)
        return -1;
    return sqlite3_column_int(s.get(), 0);
}

}  // namespace devengine
