#pragma once

#include "engine/phonebook/ContactRecord.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class PhonebookEngine;
struct ContactLimits;
struct FieldLimits;

// Owns the contacts and contact groups of the three storages (SIM, modem memory, PC) as read
// from the engine: one list per storage in the engine's order, the group tables, the counts.
// Adds, changes and deletes through the engine after fitting each contact to the storage's
// field sizes, and finds the contact that holds a number for the SMS and call windows.
//
// The engine calls of one operation run under one lock, so reads and changes from the card
// worker never interleave; the lists have a lock of their own, held only around the lists,
// so a look-up from another thread never waits for the modem.
class TBL_pb {
public:
    // Store codes; any other non-zero result is the engine's and leaves the lists unchanged.
    enum Code : int {
        Ok = 0,
        NoContactForNumber = 5,
        NotFound = 13,         // end of a walk, no such group, no contact matched
        TableFull = 17,        // group table full, or no PC contacts
        PcFull = 4400,
        ModemFull = 4401,
        SimFull = 4402,
        PcGroupsOnly = 5003,
    };
    static constexpr std::uint32_t SimGroupId = contacts::SimGroupId;
    static constexpr std::size_t MaxPcGroups = 20;
    static constexpr std::size_t ModemGroupCount = 7;
    // New PC groups are numbered from here.
    static constexpr std::uint32_t FirstGroupId = 2009;

    // Reads the PC contacts, the three counts, the PC groups and the SIM group.
    explicit TBL_pb(PhonebookEngine& engine);
    ~TBL_pb();
    TBL_pb(const TBL_pb&) = delete;
    TBL_pb& operator=(const TBL_pb&) = delete;

    // SIM: the field sizes read again, then the SIM's contacts; modem memory: its contacts and
    // groups; PC: its contacts again. The first failure.
    int LoadContacts(std::uint8_t storage);
    std::uint32_t ContactCount(std::uint8_t storage) const;
    // The storage's contact capacity (0 while unknown).
    std::uint32_t Capacity(std::uint8_t storage) const;
    // The storage's field sizes for contacts.
    ContactLimits Limits(std::uint8_t storage) const;

    // A walk over copies of a storage's contacts; NotFound at the end.
    int FirstContact(ContactRecord* record, std::uint8_t storage);
    int NextContact(ContactRecord* record, std::uint8_t storage);
    // The same walk handing out the store's own records (valid until that contact is deleted
    // or its storage read again; window thread only); nullptr at the end.
    const ContactRecord* FirstContactRef(std::uint8_t storage);
    const ContactRecord* NextContactRef(std::uint8_t storage);
    // Copies of a storage's contacts in the engine's order, safe on any thread.
    std::vector<ContactRecord> Contacts(std::uint8_t storage) const;

    // Adds record to its storage (fitted first; record then holds the engine's index).
    int AddContact(ContactRecord* record);
    // Adds a copy of record to storage in group groupId; out (when given) receives the new
    // contact.
    int CopyContactTo(const ContactRecord* record, std::uint8_t storage, std::uint32_t groupId,
                      ContactRecord* out = nullptr);
    // By the record's index and storage.
    int UpdateContact(ContactRecord* record);
    int RemoveContact(const ContactRecord* record);

    // The first contact of record->storage with number among its numbers (compared on the
    // last nine characters); NoContactForNumber when none or number is empty.
    int FindByNumber(std::string_view number, ContactRecord* record) const;
    // The name of the contact with number: PC first, then the modem memory, then the SIM;
    // empty when no contact holds it.
    std::string LookupName(std::string_view number) const;

    // A copy of a storage's group table: PC, the modem memory's (none when its first group has
    // no name), the SIM's one fixed group.
    std::vector<GroupRecord> GetGroups(std::uint8_t storage) const;
    // Fills record->name for groupId in record->storage; NotFound when there is none (always
    // for the SIM).
    int GroupName(std::uint32_t groupId, GroupRecord* record) const;
    // PC only: the new group's id is written into record.
    int AddGroup(GroupRecord* record);
    int UpdateGroup(const GroupRecord* record);
    int RemoveGroup(std::uint32_t groupId, std::uint8_t storage);
    // Removes every PC contact of groupId; the last removal's result, NotFound when none
    // matched, TableFull when the PC has no contacts.
    int RemoveGroupContacts(std::uint32_t groupId, std::uint8_t storage);

    // The characters phone numbers may hold, as the engine reports them (kept here too).
    int GetNumberCharacters(std::string* out);
    std::string NumberCharacters() const;

    // Fits every field of record to the storage's limits: fields the storage lacks are emptied,
    // long ones are cut (whole characters only; 7-bit text by its 7-bit length, other text by
    // its UCS-2 room), numbers beyond the storage's count are emptied.
    static void FitContactFields(ContactRecord& record, std::uint8_t storage, const FieldLimits& defaults,
                                 const FieldLimits& ucs2);
    // Two numbers are the same contact's when their last nine characters are equal (a number
    // shorter than nine is taken whole).
    static bool SameNumber(std::string_view a, std::string_view b);
    // The id a new PC group gets in a table whose largest id is largest.
    static std::uint32_t NextGroupId(std::uint32_t largest);

private:
    using List = std::vector<std::unique_ptr<ContactRecord>>;
    // Per storage: the first contact (in list order) for each number's last nine characters.
    using NumberIndex = std::unordered_map<std::string, const ContactRecord*>;

    int readList(std::uint8_t storage);
    int readGroups(std::uint8_t storage, std::vector<GroupRecord>& table);
    std::size_t position(std::uint8_t storage, std::uint32_t index) const;
    const NumberIndex& indexOf(std::uint8_t storage) const;
    int fullCode(std::uint8_t storage) const;
    void fit(ContactRecord& record, std::uint8_t storage) const;

    PhonebookEngine& m_engine;
    // One engine operation at a time (a walk is state in the engine).
    mutable std::recursive_mutex m_engineMutex;
    // The lists, tables and counts below.
    mutable std::recursive_mutex m_mutex;
    std::array<List, contacts::StorageCount> m_lists;
    std::array<std::uint32_t, contacts::StorageCount> m_counts{};
    std::array<std::size_t, contacts::StorageCount> m_cursor{};
    mutable std::array<NumberIndex, contacts::StorageCount> m_index;
    mutable std::array<bool, contacts::StorageCount> m_indexStale{true, true, true};
    std::vector<GroupRecord> m_pcGroups;
    std::vector<GroupRecord> m_modemGroups;
    std::string m_numberCharacters;
};
