/*
 * Keeps the PC store's messages in db.dat's pc_messages table and converts between its rows and
 * the engine's fixed-size MEC_EngineSmsRecord. Reads go through recordOfRow, which rebuilds a
 * zeroed 500-byte record from one row; inserts flatten the record's bounded fields and time arrays
 * into text columns and store the body as a blob. Times are stored as text that timeText writes
 * and readTime parses. Every call prepares its own statement, so no state is shared between calls.
 */
#include "devengine/db/PcMessages.h"

#include "devengine/db/SqliteSupport.h"
#include "devengine/engine/TextBounds.h"
#include "devengine/sms/EngineRecord.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace devengine {
namespace {

// The order here fixes the column numbers recordOfRow reads and the thirteen placeholders
// insertPcMessage binds, so moving a column means changing both.
constexpr const char* kColumns =
    "msg_index, stat, coding, is_long, reference, total_parts, part_number, recipient, sender, "
    "address, stored_time, received_time, body";

// A year of 0 marks an unset time and gives empty text, which readTime then leaves as zeros, so an
// unset time survives a round trip; only the first six of the nine fields are stored.
std::string timeText(const std::uint16_t (&t)[9])
{
    if (t[0] == 0)
        return {};
    char text[48];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", t[0], t[1], t[2], t[3], t[4],
                  t[5]);
    return text;
}

// The six numbers are copied only when all of them parse; on NULL or malformed text, t is left as
// it was, which in recordOfRow means zeros.
void readTime(const unsigned char* text, std::uint16_t (&t)[9])
{
    unsigned v[6] = {};
    if (text && std::sscanf(reinterpret_cast<const char*>(text), "%u-%u-%u %u:%u:%u", &v[0], &v[1],
                            &v[2], &v[3], &v[4], &v[5]) == 6) {
        for (int i = 0; i < 6; ++i)
            t[i] = std::uint16_t(v[i]);
    }
}

// The view points into SQLite's own buffer, which stays valid only until the next step or column
// call on s, so callers use it at once.
std::string_view columnText(sqlite3_stmt* s, int column)
{
    const auto* text = sqlite3_column_text(s, column);
    return text ? std::string_view(reinterpret_cast<const char*>(text),
                                   std::size_t(sqlite3_column_bytes(s, column)))
                : std::string_view();
}

MEC_EngineSmsRecord recordOfRow(sqlite3_stmt* s)
{
    // Zero-initialising keeps every reserved byte and the three unused time fields at zero,
    // whatever the row holds.
    MEC_EngineSmsRecord r{};
    r.size = sizeof r;
    r.storage = 2;
    r.index = std::uint16_t(sqlite3_column_int(s, 0));
    r.stat = std::uint8_t(sqlite3_column_int(s, 1));
    r.coding = std::uint8_t(sqlite3_column_int(s, 2));
    r.isLongMessage = std::uint32_t(sqlite3_column_int(s, 3));
    r.reference = std::uint16_t(sqlite3_column_int(s, 4));
    r.totalParts = std::uint8_t(sqlite3_column_int(s, 5));
    r.partNumber = std::uint8_t(sqlite3_column_int(s, 6));
    copyBounded(r.recipient, sizeof r.recipient, columnText(s, 7));
    copyBounded(r.sender, sizeof r.sender, columnText(s, 8));
    copyBounded(r.addressText, sizeof r.addressText, columnText(s, 9));
    readTime(sqlite3_column_text(s, 10), r.storedTime);
    readTime(sqlite3_column_text(s, 11), r.receivedTime);
    const auto* body = static_cast<const char*>(sqlite3_column_blob(s, 12));
    const std::size_t size = std::size_t(sqlite3_column_bytes(s, 12));
    copyBounded(reinterpret_cast<char*>(r.text), sizeof r.text,
                body ? std::string_view(body, size) : std::string_view());
    // strnlen stops at the first NUL within the 320 bytes, and the count is capped to fit the
    // 8-bit length: a 300-byte text gives 255.
    const std::size_t n = strnlen(reinterpret_cast<const char*>(r.text), sizeof r.text);
    r.length = std::uint8_t(n > 255 ? 255 : n);
    return r;
}

// A full field may have no terminator, so strnlen keeps the read inside width: a 40-byte recipient
// with no NUL gives 40 characters.
std::string fieldText(const char* field, std::size_t width)
{
    return std::string(field, strnlen(field, width));
}

} // namespace

// An empty table gives an empty vector; a step error drops the rows already read and gives
// nothing.
std::optional<std::vector<MEC_EngineSmsRecord>> loadPcMessages(sqlite3* db)
{
    const std::string sql = std::string("SELECT ") + kColumns + " FROM pc_messages ORDER BY msg_index";
    Statement s = prepare(db, sql.c_str());
    if (!s)
        return std::nullopt;
    std::vector<MEC_EngineSmsRecord> out;
    int step;
    while ((step = sqlite3_step(s.get())) == SQLITE_ROW)
        out.push_back(recordOfRow(s.get()));
    if (step != SQLITE_DONE)
        return std::nullopt;
    return out;
}

// Gives nothing both when no row has the index and when a call fails; the caller cannot tell the
// two apart.
std::optional<MEC_EngineSmsRecord> loadPcMessage(sqlite3* db, unsigned index)
{
    const std::string sql = std::string("SELECT ") + kColumns + " FROM pc_messages WHERE msg_index = ?";
    Statement s = prepare(db, sql.c_str());
    if (!s || sqlite3_bind_int64(s.get(), 1, index) != SQLITE_OK || sqlite3_step(s.get()) != SQLITE_ROW)
        return std::nullopt;
    return recordOfRow(s.get());
}

// The new index is written into r only after the insert has succeeded, so on failure r is
// unchanged.
bool insertPcMessage(sqlite3* db, MEC_EngineSmsRecord& r)
{
    // Indexes stay within the record's 16 bits; the lowest free one is taken.
    Statement free = prepare(
        db, "SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM pc_messages WHERE msg_index = 1) THEN 1 "
            "ELSE (SELECT MIN(a.msg_index) + 1 FROM pc_messages a WHERE NOT EXISTS "
            "(SELECT 1 FROM pc_messages b WHERE b.msg_index = a.msg_index + 1)) END");
    // The query gives 1 when index 1 is free, otherwise the first gap above a used index: {1,2,4}
    // gives 3, {2,3} gives 1, and an empty table gives 1.
    if (!free || sqlite3_step(free.get()) != SQLITE_ROW)
        return false;
    const sqlite3_int64 index = sqlite3_column_int64(free.get(), 0);
    // When 1 to 65535 are all taken, the query gives 65536, which would not fit r.index, so the
    // insert is refused.
    if (index < 1 || index > 0xFFFF)
        return false;
    const std::string sql = std::string("INSERT INTO pc_messages (") + kColumns
                            + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    Statement s = prepare(db, sql.c_str());
    if (!s)
        return false;
    const std::string recipient = fieldText(r.recipient, sizeof r.recipient);
    const std::string sender = fieldText(r.sender, sizeof r.sender);
    const std::string address = fieldText(r.addressText, sizeof r.addressText);
    const std::string stored = timeText(r.storedTime);
    const std::string received = timeText(r.receivedTime);
    const std::string_view body = sms::recordText(r);
    sqlite3_stmt* st = s.get();
    sqlite3_bind_int64(st, 1, index);
    sqlite3_bind_int(st, 2, r.stat);
    sqlite3_bind_int(st, 3, r.coding);
    sqlite3_bind_int(st, 4, r.isLongMessage ? 1 : 0);
    sqlite3_bind_int(st, 5, r.reference);
    sqlite3_bind_int(st, 6, r.totalParts);
    sqlite3_bind_int(st, 7, r.partNumber);
    // With SQLITE_TRANSIENT, SQLite copies each value when it is bound.
    sqlite3_bind_text(st, 8, recipient.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 9, sender.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 10, address.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 11, stored.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 12, received.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 13, body.data(), int(body.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE)
        return false;
    r.index = std::uint16_t(index);
    return true;
}

bool deletePcMessage(sqlite3* db, unsigned index)
{
    Statement s = prepare(db, "DELETE FROM pc_messages WHERE msg_index = ?");
    // sqlite3_changes counts the rows the last statement on db touched, so an index that nothing
    // has gives false rather than true.
    return s && sqlite3_bind_int64(s.get(), 1, index) == SQLITE_OK
           && sqlite3_step(s.get()) == SQLITE_DONE && sqlite3_changes(db) > 0;
}

bool setPcMessageStat(sqlite3* db, unsigned index, std::uint8_t stat)
{
    Statement s = prepare(db, "UPDATE pc_messages SET stat = ? WHERE msg_index = ?");
    // SQLite counts every row the WHERE matches, so writing the stat a row already has still gives
    // true; false means no such row or a failed call.
    return s && sqlite3_bind_int(s.get(), 1, stat) == SQLITE_OK
           && sqlite3_bind_int64(s.get(), 2, index) == SQLITE_OK
           && sqlite3_step(s.get()) == SQLITE_DONE && sqlite3_changes(db) > 0;
}

} // namespace devengine
