/*
 * Exercises CallEntryStore on a freshly opened EngineDatabase. Records are saved into numbered
 * lists, walked with first and next, counted, removed and cleared. A new store is built for every
 * call from the database handle and the one shared m_walk. Whatever next needs in order to
 * continue a walk therefore has to outlive each store. The tests also check that raw record bytes
 * round-trip and that over-long texts come back cut and terminated.
 */
#include "devengine/db/CallEntryStore.h"
#include "devengine/db/EngineDatabase.h"

#include "tests/devengine/db/DbTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using devengine::CallEntryStore;
using devengine::CallEntryWalk;
using devengine::EngineDatabase;

namespace {

// Builds a record with a fixed location and timestamp and with reserved0 set to the struct size.
// The number is copied up to one byte short of its field, so the zero-filled record keeps a
// terminator.
MEC_CallEntryRecord entry(std::uint8_t listType, const char* number, int duration)
{
    MEC_CallEntryRecord r{};
    r.reserved0 = sizeof r;
    r.listType = listType;
    r.location = 2;
    std::strncpy(r.number, number, sizeof r.number - 1);
    r.duration = duration;
    r.year = 2026;
    r.month = 2;
    r.day = 28;
    r.hour = 23;
    r.minute = 59;
    r.second = 30;
    return r;
}

class CallEntryStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        m_db = EngineDatabase::open(m_dir.file("db.dat"), &error);
        ASSERT_TRUE(m_db) << error;
    }

    CallEntryStore store() { return CallEntryStore(m_db->handle(), m_walk); }

    // Collects one list's numbers in walk order; the loop ends at the first status other than
    // MEC_OK.
    std::vector<std::string> walk(std::uint8_t listType)
    {
        std::vector<std::string> numbers;
        MEC_CallEntryRecord r{};
        for (int status = store().first(listType, r); status == MEC_OK; status = store().next(r))
            numbers.emplace_back(r.number);
        return numbers;
    }

    ScratchDir m_dir{"callentries"};
    std::unique_ptr<EngineDatabase> m_db;
    CallEntryWalk m_walk;
};

TEST_F(CallEntryStoreTest, EachListKeepsItsOwnEntriesInSavingOrder)
{
    // Lists 1 and 3 interleave with the others, so walking list 1 must filter by type and keep
    // saving order.
    for (auto [type, number] : std::vector<std::pair<int, const char*>>{
             {1, "+111"}, {3, "+333"}, {1, "+112"}, {4, "alice"}, {2, "+222"}}) {
        MEC_CallEntryRecord r = entry(std::uint8_t(type), number, 10);
        ASSERT_EQ(store().save(r), MEC_OK);
        // save fills in entryIndex with a positive value.
        EXPECT_GT(r.entryIndex, 0);
    }
    EXPECT_EQ(walk(1), (std::vector<std::string>{"+111", "+112"}));
    EXPECT_EQ(walk(2), (std::vector<std::string>{"+222"}));
    EXPECT_EQ(walk(4), (std::vector<std::string>{"alice"}));
    EXPECT_EQ(store().count(1), 2);
    EXPECT_EQ(store().count(3), 1);
    EXPECT_EQ(store().count(4), 1);
    MEC_CallEntryRecord r{};
    // List type 9 is outside the accepted types and is refused as a bad argument, not reported as
    // empty.
    EXPECT_EQ(store().first(9, r), MEC_ERR_BAD_ARGUMENT);
}

TEST_F(CallEntryStoreTest, ConnectionLogEntryComesBackWithTrafficTimeAndAddress)
{
    MEC_CallEntryRecord r = entry(4, "alice", 3725);
    const double sent = 1234567.0, received = 7654321.0;
    // The doubles and the text are written at raw offsets, not through named members, so the test
    // pins the exact byte positions the store must keep.
    auto* bytes = reinterpret_cast<unsigned char*>(&r);
    std::memcpy(bytes + 56, &sent, sizeof sent);
    std::memcpy(bytes + 64, &received, sizeof received);
    std::strcpy(reinterpret_cast<char*>(bytes + 93), "10.64.1.2");
    ASSERT_EQ(store().save(r), MEC_OK);

    MEC_CallEntryRecord back{};
    ASSERT_EQ(store().first(4, back), MEC_OK);
    EXPECT_EQ(back.entryIndex, r.entryIndex);
    // reserved0 is copied over before the comparison, so the store may return its own value there;
    // every other byte must match.
    r.reserved0 = back.reserved0;
    EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0) << "every byte the log reads survives the store";
}

TEST_F(CallEntryStoreTest, DeletingDuringAWalkNeitherSkipsNorRepeats)
{
    std::vector<int> indices;
    for (const char* n : {"a", "b", "c", "d"}) {
        MEC_CallEntryRecord r = entry(4, n, 1);
        ASSERT_EQ(store().save(r), MEC_OK);
        indices.push_back(r.entryIndex);
    }
    std::vector<std::string> seen;
    MEC_CallEntryRecord r{};
    for (int status = store().first(4, r); status == MEC_OK; status = store().next(r)) {
        seen.emplace_back(r.number);
        // After the second entry the walk removes both the current entry and the next unvisited
        // one. next must then move on to d without repeating b or returning the deleted c.
        if (seen.size() == 2) {
            EXPECT_EQ(store().remove(r.entryIndex), MEC_OK);
            EXPECT_EQ(store().remove(indices[2]), MEC_OK);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "d"}));
    // Removing an entry twice reports nothing stored, and after clear the list is empty, so first
    // finds nothing.
    EXPECT_EQ(store().remove(indices[2]), MEC_ERR_NOTHING_STORED);
    EXPECT_EQ(store().clear(4), MEC_OK);
    EXPECT_EQ(store().count(4), 0);
    EXPECT_EQ(store().first(4, r), MEC_ERR_NOTHING_STORED);
}

TEST_F(CallEntryStoreTest, LongTextsAreCutToTheirFieldsAndStayTerminated)
{
    MEC_CallEntryRecord r = entry(4, "", 1);
    // Both texts are filled to their last byte with no terminator; the text at offset 93 runs to
    // the end of the record.
    std::memset(r.number, 'x', sizeof r.number);
    std::memset(reinterpret_cast<unsigned char*>(&r) + 93, 'y', sizeof r - 93);
    ASSERT_EQ(store().save(r), MEC_OK);
    MEC_CallEntryRecord back{};
    ASSERT_EQ(store().first(4, back), MEC_OK);
    // Each comes back one byte shorter than its field, leaving room for the terminating zero.
    EXPECT_EQ(std::strlen(back.number), sizeof back.number - 1);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(&back) + 93), sizeof back - 93 - 1);
}

} // namespace
