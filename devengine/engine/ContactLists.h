#pragma once

#include "devengine/at/PhonebookParsers.h"
#include "devengine/devctl.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace devengine {

// Owns the contacts of each storage as the engine last read them (the card's phonebooks by
// MEC_LoadContacts, the PC's from db.dat at the start of a walk), the card phonebooks' limits,
// the group tables, and the first/next walks over both. Thread-safe.
class ContactLists {
public:
    static constexpr std::size_t kStorages = 3;

    // complete: every contact of the storage is in the list, so a slot not in it is free.
    void replace(std::uint8_t storage, std::vector<MEC_ContactRecord> records, bool complete = true);
    // Whether the storage's list has been read since the engine started.
    bool loaded(std::uint8_t storage);
    bool complete(std::uint8_t storage);
    std::size_t count(std::uint8_t storage);
    // The indexes the storage's list holds.
    std::vector<std::uint32_t> indexes(std::uint8_t storage);
    // A copy of the storage's list; the walk is left where it is.
    std::vector<MEC_ContactRecord> records(std::uint8_t storage);
    // Puts the record in the list (in index order), replacing one with its index.
    void put(const MEC_ContactRecord& record);
    void remove(std::uint8_t storage, std::uint32_t index);

    void setLimits(std::uint8_t storage, const at::PhonebookLimits& limits);
    std::optional<at::PhonebookLimits> limits(std::uint8_t storage);

    // Copy the first (next) contact of the storage into out; MEC_ERR_NOTHING_STORED at the end.
    int first(std::uint8_t storage, MEC_ContactRecord& out);
    int next(std::uint8_t storage, MEC_ContactRecord& out);

    void replaceGroups(std::uint8_t storage, std::vector<MEC_GroupRecord> groups);
    int firstGroup(std::uint8_t storage, MEC_GroupRecord& out);
    int nextGroup(std::uint8_t storage, MEC_GroupRecord& out);

private:
    std::mutex m_mutex;
    std::array<std::vector<MEC_ContactRecord>, kStorages> m_records;
    std::array<bool, kStorages> m_loaded{};
    std::array<bool, kStorages> m_complete{};
    std::array<std::size_t, kStorages> m_cursor{};
    std::array<std::optional<at::PhonebookLimits>, kStorages> m_limits;
    std::array<std::vector<MEC_GroupRecord>, kStorages> m_groups;
    std::array<std::size_t, kStorages> m_groupCursor{};
};

} // namespace devengine
