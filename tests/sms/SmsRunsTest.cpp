// Runs over several messages: deleting and moving between the PC and the SIM, and sending to
// several recipients with drafts for those missed and outbox copies for those reached.
#include "FakeSmsStore.h"

#include "sms/SmsBatch.h"
#include "sms/SmsSendRun.h"

#include <gtest/gtest.h>

namespace {

// The total counts parts: three for the long message plus one. The third hook runs once over the
// two messages, and both records are gone from the PC list.
TEST(SmsRunsTest, DeletingALongMessageOfThreePartsCountsThree)
{
    FakeSmsStore store;
    const SmsRecord longOne = store.Add(FakeSmsStore::Message(2, 1, "123", "abc", 3));
    const SmsRecord unread = store.Add(FakeSmsStore::Message(2, 2, "456"));
    int noticesCleared = 0;
    const SmsBatchSummary run = DeleteMessages(store, {longOne, unread}, {{}, {}, [&] { ++noticesCleared; }, {}});
    EXPECT_EQ(run.total, 4);
    EXPECT_EQ(run.succeeded, 4);
    EXPECT_EQ(run.failed, 0);
    EXPECT_EQ(noticesCleared, 1);
    EXPECT_TRUE(store.lists[2].empty());
}

// The first hook is asked before each message and returns true from its second call on. Only the
// first message is deleted and the total stays at 1.
TEST(SmsRunsTest, ACancelledRunStopsBeforeTheNextMessage)
{
    FakeSmsStore store;
    const SmsRecord first = store.Add(FakeSmsStore::Message(2, 1, "1"));
    const SmsRecord second = store.Add(FakeSmsStore::Message(2, 1, "2"));
    int asked = 0;
    const SmsBatchSummary run = DeleteMessages(store, {first, second}, {[&] { return ++asked > 1; }, {}, {}, {}});
    EXPECT_EQ(run.total, 1);
    EXPECT_EQ(store.lists[2].size(), 1u);
}

// A SIM capacity of 1 takes the first message; the other two fail. The full-SIM warning is raised
// only once, and the two failed messages stay on the PC.
TEST(SmsRunsTest, ThreeMessagesToASimWithRoomForOneMoveOneAndWarnOnce)
{
    FakeSmsStore store;
    store.capacity[0] = 1;
    std::vector<SmsRecord> chosen;
    for (const char* number : {"1", "2", "3"}) {
        SmsRecord r = FakeSmsStore::Message(2, 1, number);
        std::strcpy(r.timeStamp, "13-12-2026 08:05:09");
        chosen.push_back(store.Add(r));
    }
    std::vector<MsgId> warnings;
    const SmsBatchSummary run = TransferMessages(store, chosen, {{}, {}, {}, [&](MsgId id) { warnings.push_back(id); }});
    EXPECT_EQ(run.total, 3);
    EXPECT_EQ(run.succeeded, 1);
    EXPECT_EQ(run.failed, 2);
    EXPECT_EQ(warnings, (std::vector<MsgId>{2036_msg}));
    ASSERT_EQ(store.lists[0].size(), 1u);
    // Moved with its own number and time.
    EXPECT_STREQ(store.lists[0][0].number, "1");
    // The display-form stamp given on the PC is written back in the store's form on the SIM copy.
    EXPECT_STREQ(store.lists[0][0].timeStamp, "2026-12-13 08:05:09");
    EXPECT_EQ(store.lists[2].size(), 2u);
}

// The trailing true asks for the reader's check. A three-part message cannot fit a SIM of capacity
// 2 at all, so warning 2037 is raised instead of the full-SIM one.
TEST(SmsRunsTest, TheReaderTellsALongMessageTooBigForTheSim)
{
    FakeSmsStore store;
    store.capacity[0] = 2;
    const SmsRecord longOne = store.Add(FakeSmsStore::Message(2, 1, "1", "abc", 3));
    std::vector<MsgId> warnings;
    TransferMessages(store, {longOne}, {{}, {}, {}, [&](MsgId id) { warnings.push_back(id); }}, true);
    EXPECT_EQ(warnings, (std::vector<MsgId>{2037_msg}));
}

// "111" is refused with BadRecipient and no parts sent, so a draft (box 3) is kept for it in PC
// storage. "222" is reached and gets an outbox copy (box 2). Both counts are per recipient.
TEST(SmsRunsTest, TheFirstRecipientRefusedGetsADraftAndTheSecondAnOutboxCopy)
{
    FakeSmsStore store;
    store.refusedNumbers["111"] = {TBL_sms::BadRecipient, 0};
    std::vector<int> pauses;
    SmsSendHooks hooks;
    hooks.pause = [&](int ms) { pauses.push_back(ms); };
    const SmsBatchSummary run = SendToRecipients(store, "Hello", {"111", "222"}, 1, nullptr, hooks);
    EXPECT_EQ(run.total, 2);
    EXPECT_EQ(run.succeeded, 1);
    EXPECT_EQ(run.failed, 1);
    EXPECT_TRUE(run.changed);
    ASSERT_EQ(store.lists[2].size(), 2u);
    EXPECT_STREQ(store.lists[2][0].number, "111");
    EXPECT_EQ(store.lists[2][0].box, 3);
    EXPECT_STREQ(store.lists[2][1].number, "222");
    EXPECT_EQ(store.lists[2][1].box, 2);
    // The refusal is shown a while before its draft is kept, each outcome after.
    EXPECT_EQ(pauses, (std::vector<int>{5000, 5000, 5000}));
}

// The edited draft has index 1, being the first Add. The refused first recipient gets a new draft.
// The old draft is removed only after the first successful send, before that recipient's outbox
// copy, and is not removed again for "333".
TEST(SmsRunsTest, AnEditedPcDraftGoesAfterTheFirstRecipientReachedOnly)
{
    FakeSmsStore store;
    const SmsRecord draft = store.Add(FakeSmsStore::Message(2, 4, "111", "Hello"));
    store.refusedNumbers["111"] = {9, 0};
    SendToRecipients(store, "Hello", {"111", "222", "333"}, 1, &draft, {});
    const std::vector<std::string> expected = {"send 111", "store 2 111", "send 222", "remove 1", "store 2 222",
                                               "send 333", "store 2 333"};
    EXPECT_EQ(store.calls, expected);
}

} // namespace
