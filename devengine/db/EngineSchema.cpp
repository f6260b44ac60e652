/*
 * Defines the format of the engine database as two SQL steps, keyed by the format versions 1 and
 * 2, and binds them with the engine's application id into the single SchemaDefinition that
 * engineSchema returns. Step 1 creates the PC stores of messages, groups and contacts, and the
 * call_entries table with an index on (kind, entry_index), which matches the call-entry store's
 * query by kind and index order. Step 2 adds the me_groups table for the names of the modem
 * memory's groups.
 */
#include "devengine/db/EngineSchema.h"

namespace devengine {

namespace {

// Texts are stored as the application hands them over (UTF-8); times as local time
// "YYYY-MM-DD hh:mm:ss", empty when the record carries none.
const char* const kVersion1 = R"sql(
CREATE TABLE pc_messages (
    msg_index     INTEGER PRIMARY KEY,          -- the engine index handed to the application
    stat          INTEGER NOT NULL,             -- 1 read, 2 unread, 3 sent, 4 not sent, 5 other
    coding        INTEGER NOT NULL,             -- 1 7-bit alphabet, 4 UCS2
    is_long       INTEGER NOT NULL DEFAULT 0,   -- part of a concatenated message
    reference     INTEGER NOT NULL DEFAULT 0,
    total_parts   INTEGER NOT NULL DEFAULT 0,
    part_number   INTEGER NOT NULL DEFAULT 0,
    recipient     TEXT NOT NULL DEFAULT '',
    sender        TEXT NOT NULL DEFAULT '',
    address       TEXT NOT NULL DEFAULT '',     -- kept and handed back unchanged
    stored_time   TEXT NOT NULL DEFAULT '',
    received_time TEXT NOT NULL DEFAULT '',
    body          BLOB NOT NULL DEFAULT x''     -- the text bytes as saved
);

CREATE TABLE pc_groups (
    group_id INTEGER PRIMARY KEY,
    name     TEXT NOT NULL DEFAULT ''
);

CREATE TABLE pc_contacts (
    contact_index INTEGER PRIMARY KEY,
    group_id      INTEGER NOT NULL DEFAULT 0,   -- 0: no group
    name          TEXT NOT NULL DEFAULT '',
    text_a        TEXT NOT NULL DEFAULT '',
    text_b        TEXT NOT NULL DEFAULT '',
    email         TEXT NOT NULL DEFAULT '',
    note          TEXT NOT NULL DEFAULT '',
    web           TEXT NOT NULL DEFAULT '',
    number_mobile TEXT NOT NULL DEFAULT '',
    number_home   TEXT NOT NULL DEFAULT '',
    number_phone1 TEXT NOT NULL DEFAULT '',
    number_phone2 TEXT NOT NULL DEFAULT '',
    number_phone3 TEXT NOT NULL DEFAULT '',
    opaque        BLOB                          -- record bytes the engine stores without reading
);

CREATE TABLE call_entries (
    entry_index    INTEGER PRIMARY KEY,
    kind           INTEGER NOT NULL,            -- 1 missed, 2 received, 3 dialled, 4 connection log
    number         TEXT NOT NULL DEFAULT '',    -- the connection's user name for kind 4
    started_at     TEXT NOT NULL DEFAULT '',
    duration       INTEGER NOT NULL DEFAULT 0,  -- seconds
    bytes_sent     REAL NOT NULL DEFAULT 0,     -- kind 4 only
    bytes_received REAL NOT NULL DEFAULT 0,     -- kind 4 only
    ip_address     TEXT NOT NULL DEFAULT ''     -- kind 4 only
);

CREATE INDEX call_entries_by_kind ON call_entries (kind, entry_index);
)sql";

// The names the user gave the modem memory's fixed groups (ids 1 to 7); a group without a row
// has no name.
const char* const kVersion2 = R"sql(
CREATE TABLE me_groups (
    group_id INTEGER PRIMARY KEY,
    name     TEXT NOT NULL DEFAULT ''
);
)sql";

}  // namespace

// Returned by reference, and EngineDatabase and DatabaseValidator keep that reference, so the
// object must live as long as the program; a function-local static does.
const SchemaDefinition& engineSchema()
{
    // A function-local static is built once on the first call, even when several threads make that
    // first call at the same time.
    static const SchemaDefinition schema(kEngineApplicationId, {{1, kVersion1}, {2, kVersion2}});
    return schema;
}

}  // namespace devengine
