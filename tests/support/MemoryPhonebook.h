#pragma once

#include "engine/phonebook/PhonebookEngine.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// An engine's phonebook in memory, for the store's tests and the window tests' engine double:
// contacts by storage and index (a new contact takes the lowest free index), group tables, the
// storages' field sizes. Every call is recorded by name; a result queued in failures for a
// call's name is answered instead, without a change.
class MemoryPhonebook final : public PhonebookEngine {
public:
    // The field sizes of a storage, as the engine would report them.
    struct Sizes {
        std::uint32_t capacity = 0;
        std::uint32_t nameLength = 0;
        std::uint32_t nameUcs2Length = 0;
        std::uint32_t numberLength = 0;
        std::uint32_t numberCount = 0;
        std::uint32_t textLength = 0;  // text fields A and B, e-mail, web address
        std::uint32_t noteLength = 0;
    };

    // A SIM of 250 entries (14-character names, 20-digit numbers, one number each), an empty
    // modem memory and a PC of 1000 contacts with every field.
    MemoryPhonebook();

    std::array<std::map<std::uint32_t, ContactRecord>, 3> contacts;
    std::array<std::vector<GroupRecord>, 3> groups;
    std::array<Sizes, 3> sizes;
    std::string numberCharacters = "0123456789+*#pw";
    std::map<std::string, std::deque<int>> failures;
    std::vector<std::string> calls;

    // A contact for the table: name and numbers (mobile first) in storage, with group.
    ContactRecord& Put(std::uint8_t storage, const std::string& name, const std::vector<std::string>& numbers,
                       std::uint32_t groupId = 0);
    GroupRecord& PutGroup(std::uint8_t storage, std::uint32_t id, const std::string& name);
    int Count(const std::string& call) const;

    int LoadContacts(std::uint8_t storage) override;
    std::uint32_t GetContactCount(std::uint8_t storage) override;
    int GetFirstContact(ContactRecord& record) override;
    int GetNextContact(ContactRecord& record) override;
    int NewContact(ContactRecord& record) override;
    int SetContact(std::uint32_t index, ContactRecord& record) override;
    int DeleteContact(std::uint32_t index, std::uint8_t storage) override;
    int LoadGroup(std::uint8_t storage) override;
    int GetFirstGroup(GroupRecord& record) override;
    int GetNextGroup(GroupRecord& record) override;
    int SaveGroup(GroupRecord& record) override;
    int SetGroup(GroupRecord& record) override;
    int DeleteGroup(std::uint32_t groupId, std::uint8_t storage) override;
    int RefreshFieldSizes() override;
    void Limits(std::uint8_t storage, std::uint8_t encoding, FieldLimits& out) override;
    int NumberCharacters(char (&set)[32]) override;

private:
    // The queued failure of call, or 0; records the call.
    int Failure(const std::string& call);

    mutable std::recursive_mutex m_mutex;
    std::uint8_t m_walkStorage = 0;
    std::map<std::uint32_t, ContactRecord>::const_iterator m_walk;
    std::uint8_t m_groupStorage = 0;
    std::size_t m_groupWalk = 0;
};
