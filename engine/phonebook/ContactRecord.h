#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// One number entry of a contact: the number and bytes the engine keeps beside it.
struct ContactNumber {
    char number[50];
    std::uint8_t extra[128];
};

// A contact as the engine hands it over (3104 bytes, little-endian, texts zero-terminated
// UTF-8). Zero-filled before use. The reserved areas and text fields A and B belong to the
// engine: the program carries them unchanged.
struct ContactRecord {
    static constexpr std::size_t RecordSize = 3104;
    static constexpr int NumberCount = 5;
    // The number entries in their order.
    enum Entry : int { Mobile = 0, Home = 1, Phone1 = 2, Phone2 = 3, Phone3 = 4 };

    std::uint32_t reserved0;
    std::uint32_t index;    // the engine's index; a new contact gets it from the engine
    std::uint32_t groupId;  // 0: no group
    char name[128];
    char textA[128];
    char textB[128];
    char email[130];
    char note[128];
    char web[128];
    std::uint8_t reserved782[650];
    std::uint8_t reserved1432[650];
    std::uint16_t reserved2082;
    std::uint8_t reserved2084[128];
    ContactNumber numbers[NumberCount];
    std::uint8_t storage;  // 0 SIM, 1 modem memory, 2 PC
    std::uint8_t reserved3103;
};

static_assert(sizeof(ContactRecord) == ContactRecord::RecordSize);
static_assert(offsetof(ContactRecord, email) == 396);
static_assert(offsetof(ContactRecord, web) == 654);
static_assert(offsetof(ContactRecord, reserved2082) == 2082);
static_assert(offsetof(ContactRecord, numbers) == 2212);
static_assert(offsetof(ContactRecord, storage) == 3102);

#pragma pack(push, 1)
// A contact group (42 bytes): the PC's groups, the modem memory's seven and the SIM's one.
struct GroupRecord {
    static constexpr std::uint32_t RecordSize = 42;
    static constexpr std::size_t MaxNameBytes = 32;

    std::uint32_t size;
    std::uint32_t groupId;
    char name[33];
    std::uint8_t storage;
};
#pragma pack(pop)

static_assert(sizeof(GroupRecord) == GroupRecord::RecordSize);
static_assert(offsetof(GroupRecord, storage) == 41);

// The storages of contacts.
namespace contacts {
constexpr std::uint8_t SimStorage = 0;
constexpr std::uint8_t ModemStorage = 1;
constexpr std::uint8_t PcStorage = 2;
constexpr int StorageCount = 3;
// The SIM's one fixed group.
constexpr std::uint32_t SimGroupId = 65288;

// Two numbers are one contact's when their last nine characters are equal (a number shorter
// than nine is taken whole); an empty number matches none.
inline bool SameNumber(std::string_view a, std::string_view b)
{
    constexpr std::size_t key = 9;
    if (a.empty() || b.empty())
        return false;
    return a.substr(a.size() > key ? a.size() - key : 0) == b.substr(b.size() > key ? b.size() - key : 0);
}
} // namespace contacts
