// Contacts and groups of the three storages: the SIM's and the modem's phonebooks over
// +CPBS/+CPBR/+CPBW, the PC's contacts and groups in db.dat, the modem memory's fixed groups.
#include "devengine/api/CallGuard.h"
#include "devengine/db/PcContacts.h"
#include "devengine/engine/CardPhonebook.h"
#include "devengine/engine/TextBounds.h"

#include <cstring>

using devengine::Engine;

namespace devengine {
namespace {

// Exposes the contacts and groups of three storages through C calls: 0 for the SIM, 1 for the
// modem memory and 2 for the PC. SIM and modem contacts go through the card phonebook helpers. PC
// contacts, PC groups and the modem memory's groups are read and written in the database through
// withDb. The engine's contacts() list holds loaded records, and the first and next calls walk it.
// MEC_LoadContacts must fill it for SIM and modem before a walk, while PC contacts and every group
// list are reloaded by their first call. New and changed PC contacts enter that list only when it
// already holds the PC's records.
constexpr std::uint8_t kSim = 0;
constexpr std::uint8_t kModem = 1;
constexpr std::uint8_t kPc = 2;

// Ids above kPc are rejected by the calls that take any storage.
bool validStorage(std::uint8_t storage)
{
    return storage <= kPc;
}

// Reads all PC contacts and replaces the engine's PC list only when withDb reports MEC_OK, so a
// failed read keeps the earlier list.
int loadPcContactList(Engine& e)
{
    std::vector<MEC_ContactRecord> records;
    int status = withDb(e, [&records](sqlite3* db) {
        auto loaded = loadPcContacts(db);
        if (loaded)
            records = std::move(*loaded);
        return loaded.has_value();
    });
    if (status == MEC_OK)
        e.contacts().replace(kPc, std::move(records));
    return status;
}

// Reads the group table of the storage into the engine's list: the PC's and the modem
// memory's from db.dat; the SIM keeps no groups.
int loadGroups(Engine& e, std::uint8_t storage)
{
    // The SIM's group list is set empty rather than read.
    if (storage == kSim) {
        e.contacts().replaceGroups(kSim, {});
        return MEC_OK;
    }
    std::vector<MEC_GroupRecord> groups;
    int status = withDb(e, [&](sqlite3* db) {
        // Storage 1 reads the modem memory's groups from the database too, not from the modem.
        auto loaded = storage == kPc ? loadPcGroups(db) : loadMeGroups(db);
        if (loaded)
            groups = std::move(*loaded);
        return loaded.has_value();
    });
    if (status == MEC_OK)
        e.contacts().replaceGroups(storage, std::move(groups));
    return status;
}

// name need not be null-terminated; at most its field's size is taken.
std::string groupName(const MEC_GroupRecord& record)
{
    return std::string(record.name, strnlen(record.name, sizeof record.name));
}

} // namespace
} // namespace devengine

extern "C" {

int MEC_LoadContacts(uint8_t storage)
{
    if (!devengine::validStorage(storage))
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([storage](Engine& e) {
        // PC contacts go to loadPcContactList, and SIM and modem contacts go to loadCardContacts
        // with the storage id.
        return storage == devengine::kPc ? devengine::loadPcContactList(e)
                                         : devengine::loadCardContacts(e, storage);
    });
}

// Returns a count, not a status: an invalid storage, a missing card or a failed database count all
// read as 0.
uint32_t MEC_GetContactCount(uint8_t storage)
{
    if (!devengine::validStorage(storage))
        return 0;
    uint32_t count = 0;
    devengine::withEngine([&](Engine& e) {
        if (storage != devengine::kPc) {
            // A card storage is counted only when a card is present.
            count = e.cardPresent() ? devengine::cardContactCount(e, storage) : 0;
            return int(MEC_OK);
        }
        return devengine::withDb(e, [&count](sqlite3* db) {
            auto n = devengine::countPcContacts(db);
            count = n.value_or(0);
            return n.has_value();
        });
    });
    return count;
}

// The storage to walk is read from record->storage on input, and the record is then filled with
// the first entry.
int MEC_GetFirstContact(MEC_ContactRecord* record)
{
    if (!record || !devengine::validStorage(record->storage))
        return MEC_ERR_BAD_ARGUMENT;
    const uint8_t storage = record->storage;
    return devengine::withEngine([&](Engine& e) {
        // The PC's contacts are read afresh at each walk; the card's as the last load read them.
        if (storage == devengine::kPc) {
            if (int status = devengine::loadPcContactList(e); status != MEC_OK)
                return status;
        }
        return e.contacts().first(storage, *record);
    });
}

int MEC_GetNextContact(MEC_ContactRecord* record)
{
    if (!record || !devengine::validStorage(record->storage))
        return MEC_ERR_BAD_ARGUMENT;
    const uint8_t storage = record->storage;
    // Uses only the engine's list, with no modem or database access here.
    return devengine::withEngine([&](Engine& e) { return e.contacts().next(storage, *record); });
}

int MEC_NewContact(MEC_ContactRecord* record)
{
    if (!record || !devengine::validStorage(record->storage))
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([record](Engine& e) {
        // Card contacts go to writeCardContact without an index, whereas MEC_SetContact passes the
        // caller's index.
        if (record->storage != devengine::kPc)
            return devengine::writeCardContact(e, *record, std::nullopt);
        int status = devengine::withDb(
            e, [record](sqlite3* db) { return devengine::insertPcContact(db, *record); });
        // The engine's PC list takes the new record only once it has been loaded, so single puts
        // never stand in for an unread list.
        if (status == MEC_OK && e.contacts().loaded(devengine::kPc))
            e.contacts().put(*record);
        return status;
    });
}

int MEC_SetContact(uint32_t index, MEC_ContactRecord* record)
{
    if (!record || !devengine::validStorage(record->storage))
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([index, record](Engine& e) {
        if (record->storage != devengine::kPc)
            return devengine::writeCardContact(e, *record, index);
        int status = devengine::withDb(
            e, [&](sqlite3* db) { return devengine::updatePcContact(db, index, *record); });
        if (status == MEC_OK) {
            // The record takes the index it was written under before it enters the list.
            record->index = index;
            if (e.contacts().loaded(devengine::kPc))
                e.contacts().put(*record);
        }
        return status;
    });
}

int MEC_DeleteContact(uint32_t index, uint8_t storage)
{
    if (!devengine::validStorage(storage))
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([=](Engine& e) {
        if (storage != devengine::kPc)
            return devengine::eraseCardContact(e, storage, index);
        int status = devengine::withDb(e, [index](sqlite3* db) { return devengine::deletePcContact(db, index); });
        // Removal from the engine's list follows only a successful database delete.
        if (status == MEC_OK)
            e.contacts().remove(devengine::kPc, index);
        return status;
    });
}

int MEC_LoadGroup(uint8_t storage)
{
    if (!devengine::validStorage(storage))
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([storage](Engine& e) { return devengine::loadGroups(e, storage); });
}

int MEC_GetFirstGroup(MEC_GroupRecord* record)
{
    if (!record || !devengine::validStorage(record->storage))
        return MEC_ERR_BAD_ARGUMENT;
    const uint8_t storage = record->storage;
    return devengine::withEngine([&](Engine& e) {
        // Groups are reloaded at the start of every walk, so MEC_LoadGroup is not needed before
        // it.
        if (int status = devengine::loadGroups(e, storage); status != MEC_OK)
            return status;
        return e.contacts().firstGroup(storage, *record);
    });
}

int MEC_GetNextGroup(MEC_GroupRecord* record)
{
    if (!record || !devengine::validStorage(record->storage))
        return MEC_ERR_BAD_ARGUMENT;
    const uint8_t storage = record->storage;
    return devengine::withEngine([&](Engine& e) { return e.contacts().nextGroup(storage, *record); });
}

int MEC_SaveGroup(MEC_GroupRecord* record)
{
    // Groups are made on the PC only; the modem memory's seven are fixed and can be renamed.
    if (!record || record->storage != devengine::kPc || record->groupId == 0)
        return MEC_ERR_BAD_ARGUMENT;
    record->size = sizeof *record;
    return devengine::withEngine([record](Engine& e) {
        return devengine::withDb(e, [record](sqlite3* db) { return devengine::insertPcGroup(db, *record); });
    });
}

int MEC_SetGroup(MEC_GroupRecord* record)
{
    // PC groups and the modem memory's groups 1 to kMeGroups can be renamed; SIM groups cannot.
    if (!record || (record->storage != devengine::kPc && record->storage != devengine::kModem))
        return MEC_ERR_BAD_ARGUMENT;
    if (record->storage == devengine::kModem && (record->groupId < 1 || record->groupId > devengine::kMeGroups))
        return MEC_ERR_BAD_ARGUMENT;
    const std::string name = devengine::groupName(*record);
    const uint8_t storage = record->storage;
    const uint32_t id = record->groupId;
    return devengine::withEngine([&](Engine& e) {
        return devengine::withDb(e, [&](sqlite3* db) {
            return storage == devengine::kPc ? devengine::renamePcGroup(db, id, name)
                                             : devengine::renameMeGroup(db, id, name);
        });
    });
}

int MEC_DeleteGroup(uint32_t groupId, uint8_t storage)
{
    // Only PC groups can be deleted.
    if (storage != devengine::kPc)
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([groupId](Engine& e) {
        return devengine::withDb(e, [groupId](sqlite3* db) { return devengine::deletePcGroup(db, groupId); });
    });
}

} // extern "C"
