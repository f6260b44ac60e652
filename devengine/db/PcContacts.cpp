/*
 * Keeps the PC store of contacts and groups in pc_contacts and pc_groups, and the names of the
 * modem memory's fixed groups in me_groups. Each contact is saved twice: its readable fields go
 * into their own columns, and the whole MEC_ContactRecord goes into the opaque blob. Reading
 * starts from the blob and then overwrites the readable fields from the columns, so the bytes the
 * engine does not read come back as they were stored. kColumns fixes the positional column order
 * that contactOfRow reads and the INSERT binds. A new contact takes the lowest free index counting
 * up from 1, while group ids come from the caller.
 */
#include "devengine/db/PcContacts.h"

#include "devengine/db/SqliteSupport.h"
#include "devengine/engine/TextBounds.h"

#include <cstring>
#include <string_view>

namespace devengine {
namespace {

// Column n here is bound as parameter n + 1: contact_index as 1, group_id as 2, the eleven texts
// as 3 to 13, and opaque as 14.
constexpr const char* kColumns =
    "contact_index, group_id, name, text_a, text_b, email, note, web, number_mobile, number_home, "
    "number_phone1, number_phone2, number_phone3, opaque";

std::string_view columnText(sqlite3_stmt* s, int column)
{
    // Takes the length from SQLite after fetching the text, as SQLite requires, and a NULL column
    // gives an empty view.
    const auto* text = sqlite3_column_text(s, column);
    return text ? std::string_view(reinterpret_cast<const char*>(text),
                                   std::size_t(sqlite3_column_bytes(s, column)))
                : std::string_view();
}

template <std::size_t N>
std::string fieldText(const char (&field)[N])
{
    // Stops at N, so a field filled to its end without a terminator yields all N bytes.
    return std::string(field, strnlen(field, N));
}

MEC_ContactRecord contactOfRow(sqlite3_stmt* s)
{
    MEC_ContactRecord r{};
    // The bytes the engine does not read come back as they were stored; the readable fields
    // are then taken from their columns.
    const void* opaque = sqlite3_column_blob(s, 13);
    // A blob of any other size is ignored, and the record then starts from all zeros.
    if (opaque && sqlite3_column_bytes(s, 13) == int(sizeof r))
        std::memcpy(&r, opaque, sizeof r);
    r.index = std::uint32_t(sqlite3_column_int64(s, 0));
    r.groupId = std::uint32_t(sqlite3_column_int64(s, 1));
    copyBounded(r.name, sizeof r.name, columnText(s, 2));
    copyBounded(r.textA, sizeof r.textA, columnText(s, 3));
    copyBounded(r.textB, sizeof r.textB, columnText(s, 4));
    copyBounded(r.email, sizeof r.email, columnText(s, 5));
    copyBounded(r.note, sizeof r.note, columnText(s, 6));
    copyBounded(r.web, sizeof r.web, columnText(s, 7));
    // numbers[0..4] come from columns 8 to 12: mobile, home and phone1 to phone3.
    for (int i = 0; i < 5; ++i)
        copyBounded(r.numbers[i].number, sizeof r.numbers[i].number, columnText(s, 8 + i));
    // Storage 2 marks the PC store; loadMeGroups uses 1 for the modem memory.
    r.storage = 2;
    return r;
}

// Binds the record's fields to parameters 2..14 (1 is the index).
bool bindContact(sqlite3_stmt* st, const MEC_ContactRecord& r)
{
    // The eleven texts in kColumns order, bound below to parameters 3 to 13.
    const std::string texts[] = {fieldText(r.name),  fieldText(r.textA), fieldText(r.textB),
                                 fieldText(r.email), fieldText(r.note),  fieldText(r.web),
                                 fieldText(r.numbers[0].number), fieldText(r.numbers[1].number),
                                 fieldText(r.numbers[2].number), fieldText(r.numbers[3].number),
                                 fieldText(r.numbers[4].number)};
    // Once one bind fails, the && chain skips the remaining binds and the result stays false.
    bool ok = sqlite3_bind_int64(st, 2, r.groupId) == SQLITE_OK;
    for (int i = 0; i < 11; ++i)
        ok = ok && sqlite3_bind_text(st, 3 + i, texts[i].c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK;
    MEC_ContactRecord stored = r;
    // The blob saved says storage 2, so a record read back from it already names the PC store.
    stored.storage = 2;
    return ok && sqlite3_bind_blob(st, 14, &stored, int(sizeof stored), SQLITE_TRANSIENT) == SQLITE_OK;
}

// An empty table gives an empty vector; a failed prepare or a step error part-way through gives
// nullopt.
std::optional<std::vector<MEC_GroupRecord>> loadGroups(sqlite3* db, const char* sql, std::uint8_t storage)
{
    Statement s = prepare(db, sql);
    if (!s)
        return std::nullopt;
    std::vector<MEC_GroupRecord> out;
    int step;
    while ((step = sqlite3_step(s.get())) == SQLITE_ROW) {
        MEC_GroupRecord g{};
        g.size = sizeof g;
        g.groupId = std::uint32_t(sqlite3_column_int64(s.get(), 0));
        copyBounded(g.name, sizeof g.name, columnText(s.get(), 1));
        g.storage = storage;
        out.push_back(g);
    }
    if (step != SQLITE_DONE)
        return std::nullopt;
    return out;
}

bool changeOne(sqlite3* db, const char* sql, std::uint32_t id, const std::string* text = nullptr)
{
    Statement s = prepare(db, sql);
    if (!s || sqlite3_bind_int64(s.get(), 1, id) != SQLITE_OK)
        return false;
    if (text && sqlite3_bind_text(s.get(), 2, text->c_str(), -1, SQLITE_TRANSIENT) != SQLITE_OK)
        return false;
    // Requires at least one changed row, so an id with no row gives false.
    return sqlite3_step(s.get()) == SQLITE_DONE && sqlite3_changes(db) > 0;
}

} // namespace

std::optional<std::vector<MEC_ContactRecord>> loadPcContacts(sqlite3* db)
{
    const std::string sql = std::string("SELECT ") + kColumns + " FROM pc_contacts ORDER BY contact_index";
    Statement s = prepare(db, sql.c_str());
    if (!s)
        return std::nullopt;
    std::vector<MEC_ContactRecord> out;
    int step;
    while ((step = sqlite3_step(s.get())) == SQLITE_ROW)
        out.push_back(contactOfRow(s.get()));
    if (step != SQLITE_DONE)
        return std::nullopt;
    return out;
}

std::optional<std::uint32_t> countPcContacts(sqlite3* db)
{
    auto count = queryInt(db, "SELECT COUNT(*) FROM pc_contacts", nullptr);
    if (!count || *count < 0)
        return std::nullopt;
    return std::uint32_t(*count);
}

bool insertPcContact(sqlite3* db, MEC_ContactRecord& record)
{
    // Gives 1 if 1 is free, otherwise the smallest taken index whose successor is free, plus one.
    // Indexes 1, 2 and 4 give 3; indexes 1, 2 and 3 give 4.
    auto index = queryInt(
        db, "SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM pc_contacts WHERE contact_index = 1) THEN 1 "
            "ELSE (SELECT MIN(a.contact_index) + 1 FROM pc_contacts a WHERE NOT EXISTS "
            "(SELECT 1 FROM pc_contacts b WHERE b.contact_index = a.contact_index + 1)) END",
        nullptr);
    // Refuses a result that record.index cannot hold, such as 2^32 when 0xFFFFFFFF is already
    // taken.
    if (!index || *index < 1 || *index > 0xFFFFFFFFll)
        return false;
    const std::string sql = std::string("INSERT INTO pc_contacts (") + kColumns
                            + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    Statement s = prepare(db, sql.c_str());
    if (!s)
        return false;
    // Works on a copy, so the caller's record changes only after the insert succeeds.
    MEC_ContactRecord stored = record;
    stored.index = std::uint32_t(*index);
    if (sqlite3_bind_int64(s.get(), 1, *index) != SQLITE_OK || !bindContact(s.get(), stored)
        || sqlite3_step(s.get()) != SQLITE_DONE)
        return false;
    record.index = stored.index;
    record.storage = 2;
    return true;
}

bool updatePcContact(sqlite3* db, std::uint32_t index, const MEC_ContactRecord& record)
{
    // The parameters are numbered explicitly, so the index can be ?1 at the end of the statement
    // while bindContact fills 2 to 14 as it does for the INSERT.
    Statement s = prepare(db, "UPDATE pc_contacts SET group_id = ?2, name = ?3, text_a = ?4, "
                              "text_b = ?5, email = ?6, note = ?7, web = ?8, number_mobile = ?9, "
                              "number_home = ?10, number_phone1 = ?11, number_phone2 = ?12, "
                              "number_phone3 = ?13, opaque = ?14 WHERE contact_index = ?1");
    if (!s)
        return false;
    MEC_ContactRecord stored = record;
    stored.index = index;
    // Zero changed rows means no contact had that index, which gives false.
    return sqlite3_bind_int64(s.get(), 1, index) == SQLITE_OK && bindContact(s.get(), stored)
           && sqlite3_step(s.get()) == SQLITE_DONE && sqlite3_changes(db) > 0;
}

bool deletePcContact(sqlite3* db, std::uint32_t index)
{
    return changeOne(db, "DELETE FROM pc_contacts WHERE contact_index = ?", index);
}

std::optional<std::vector<MEC_GroupRecord>> loadPcGroups(sqlite3* db)
{
    // group_id is the INTEGER PRIMARY KEY and so the rowid, which makes this order the order of
    // group ids.
    return loadGroups(db, "SELECT group_id, name FROM pc_groups ORDER BY rowid", 2);
}

bool insertPcGroup(sqlite3* db, const MEC_GroupRecord& record)
{
    // Group 0 means "no group" in pc_contacts, so it cannot be created. An id that already exists
    // fails on the primary key.
    if (record.groupId == 0)
        return false;
    const std::string name = fieldText(record.name);
    Statement s = prepare(db, "INSERT INTO pc_groups (group_id, name) VALUES (?, ?)");
    return s && sqlite3_bind_int64(s.get(), 1, record.groupId) == SQLITE_OK
           && sqlite3_bind_text(s.get(), 2, name.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK
           && sqlite3_step(s.get()) == SQLITE_DONE;
}

bool renamePcGroup(sqlite3* db, std::uint32_t groupId, const std::string& name)
{
    return changeOne(db, "UPDATE pc_groups SET name = ?2 WHERE group_id = ?1", groupId, &name);
}

bool deletePcGroup(sqlite3* db, std::uint32_t groupId)
{
    return changeOne(db, "DELETE FROM pc_groups WHERE group_id = ?", groupId);
}

std::optional<std::vector<MEC_GroupRecord>> loadMeGroups(sqlite3* db)
{
    // Only the groups that have been named have rows; the loop below fills every id from 1 to
    // kMeGroups.
    auto named = loadGroups(db, "SELECT group_id, name FROM me_groups", 1);
    if (!named)
        return std::nullopt;
    std::vector<MEC_GroupRecord> out;
    for (std::uint32_t id = 1; id <= kMeGroups; ++id) {
        MEC_GroupRecord g{};
        g.size = sizeof g;
        g.groupId = id;
        g.storage = 1;
        for (const MEC_GroupRecord& n : *named) {
            // A group with no row keeps an all-zero name.
            if (n.groupId == id)
                std::memcpy(g.name, n.name, sizeof g.name);
        }
        out.push_back(g);
    }
    return out;
}

bool renameMeGroup(sqlite3* db, std::uint32_t groupId, const std::string& name)
{
    if (groupId < 1 || groupId > kMeGroups)
        return false;
    // The first rename of a group adds its row, and later renames replace the name through ON
    // CONFLICT.
    Statement s = prepare(db, "INSERT INTO me_groups (group_id, name) VALUES (?1, ?2) "
                              "ON CONFLICT (group_id) DO UPDATE SET name = ?2");
    return s && sqlite3_bind_int64(s.get(), 1, groupId) == SQLITE_OK
           && sqlite3_bind_text(s.get(), 2, name.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK
           && sqlite3_step(s.get()) == SQLITE_DONE;
}

} // namespace devengine
