#pragma once

#include "engine/phonebook/ContactRecord.h"

#include <cstdint>
#include <memory>

class TBLSet;
struct FieldLimits;

// The engine calls of the phonebook store and the field sizes it fits contacts to. The program
// uses the device engine's (MakeEnginePhonebook); tests and the window tests' engine double use
// an in-memory phonebook (tests/support/MemoryPhonebook.h). Results are the engine's: 0 success,
// 13 at the end of a walk.
class PhonebookEngine {
public:
    virtual ~PhonebookEngine() = default;

    virtual int LoadContacts(std::uint8_t storage) = 0;
    virtual std::uint32_t GetContactCount(std::uint8_t storage) = 0;
    // Walks the contacts of record.storage.
    virtual int GetFirstContact(ContactRecord& record) = 0;
    virtual int GetNextContact(ContactRecord& record) = 0;
    // Writes the new contact's index into record.index.
    virtual int NewContact(ContactRecord& record) = 0;
    virtual int SetContact(std::uint32_t index, ContactRecord& record) = 0;
    virtual int DeleteContact(std::uint32_t index, std::uint8_t storage) = 0;

    virtual int LoadGroup(std::uint8_t storage) = 0;
    virtual int GetFirstGroup(GroupRecord& record) = 0;
    virtual int GetNextGroup(GroupRecord& record) = 0;
    virtual int SaveGroup(GroupRecord& record) = 0;
    virtual int SetGroup(GroupRecord& record) = 0;
    virtual int DeleteGroup(std::uint32_t groupId, std::uint8_t storage) = 0;

    // The field-size cache read again from the card, and one of its tables (encoding 2 or 4).
    virtual int RefreshFieldSizes() = 0;
    virtual void Limits(std::uint8_t storage, std::uint8_t encoding, FieldLimits& out) = 0;
    // The characters phone numbers may hold, as the engine reports them (32 bytes).
    virtual int NumberCharacters(char (&set)[32]) = 0;
};

// The device engine's phonebook calls, with limits from sizes.
std::unique_ptr<PhonebookEngine> MakeEnginePhonebook(TBLSet& sizes);
