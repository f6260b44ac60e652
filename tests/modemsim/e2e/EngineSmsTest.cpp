/*
 * Exercises the engine's SMS calls end to end. SetUp resets g_sms, registers three callbacks that
 * append to it, starts the netcard, waits for the SIM and initialises SMS. Tests then drive the
 * card through receiveSms, update or failNextSend and wait on g_sms with waitFor. recordFor and
 * gsmDraft build the records handed to the MEC_* calls, and textOf reads their text back. TearDown
 * unregisters the callbacks.
 */
#include "EngineFixture.h"

#include "devengine/sms/GsmCharset.h"

#include <cstring>
#include <string>

namespace modemsim {
namespace {

using namespace std::chrono_literals;

// What the SMS callbacks received, in order.
struct SmsEvents {
    std::vector<std::pair<uint8_t, uint32_t>> arrivals;
    std::vector<std::tuple<uint8_t, std::string, std::string>> reports;
    std::vector<std::pair<std::string, std::string>> flashes;
};

// Shared by the callbacks and the tests; SetUp clears it before any callback is registered.
SmsEvents g_sms;

// Makes each change while holding the mutex of engineEvents() and then wakes its waiters. A
// waitFor predicate reading g_sms therefore sees a whole append and is rechecked after each one.
void record(const std::function<void()>& change)
{
    EngineEvents& e = engineEvents();
    std::lock_guard lock(e.mutex);
    change();
    e.changed.notify_all();
}

void onArrival(uint8_t storage, uint32_t index)
{
    record([&] { g_sms.arrivals.emplace_back(storage, index); });
}

void onReport(uint8_t status, const char* number, const char* time)
{
    record([&] { g_sms.reports.emplace_back(status, number, time); });
}

void onFlash(const char* sender, const char* text)
{
    record([&] { g_sms.flashes.emplace_back(sender, text); });
}

// size carries the record's byte count and storage selects the store; every other field starts
// zeroed.
MEC_EngineSmsRecord recordFor(uint8_t storage)
{
    MEC_EngineSmsRecord r{};
    r.size = sizeof r;
    r.storage = storage;
    return r;
}

std::string textOf(const MEC_EngineSmsRecord& r)
{
    // strnlen stops at sizeof r.text, so a text that fills the array with no terminating zero is
    // still read within bounds.
    return std::string(reinterpret_cast<const char*>(r.text), strnlen(reinterpret_cast<const char*>(r.text), sizeof r.text));
}

// A draft for recipient with the text as 7-bit codes (as the SMS store hands them over).
MEC_EngineSmsRecord gsmDraft(uint8_t storage, const char* recipient, const std::string& text)
{
    MEC_EngineSmsRecord r = recordFor(storage);
    r.stat = 4;
    r.coding = MEC_SMS_CODING_GSM7;
    // Copying at most size - 1 bytes into the zeroed record keeps its last byte zero, so the
    // recipient stays terminated.
    std::strncpy(r.recipient, recipient, sizeof r.recipient - 1);
    auto codes = devengine::sms::utf8ToGsmSeptets(text);
    std::memcpy(r.text, codes->data(), codes->size());
    // length is the number of codes, not of UTF-8 bytes.
    r.length = uint8_t(codes->size());
    return r;
}

class EngineSmsTest : public EngineFixture {
protected:
    void SetUp() override
    {
        g_sms = {};
        start("ready");
        MEC_SetCallBackSmsArriveNew(&onArrival, 0);
        MEC_SetCallBackSmsSendReportArrive(&onReport, 0);
        MEC_SetCallBackSmsArriveClass0(&onFlash, 0);
        ASSERT_EQ(MEC_NetcardStart(), 0);
        m_clock.advance(1500ms);
        ASSERT_TRUE(engineEvents().waitForMessage(WM_ENGINE_SIM_STATUS, 2));
        ASSERT_EQ(MEC_InitSmsSet(), 0);
    }

    void TearDown() override
    {
        // Unregisters all three, so no event after this test ends writes into g_sms.
        MEC_SetCallBackSmsArriveNew(nullptr, 0);
        MEC_SetCallBackSmsSendReportArrive(nullptr, 0);
        MEC_SetCallBackSmsArriveClass0(nullptr, 0);
    }

    bool waitFor(const std::function<bool()>& pred) { return engineEvents().waitUntil(pred); }
};

TEST_F(EngineSmsTest, LongMessageArrivingThreeOneTwoIsAnnouncedAndReadPartByPart)
{
    // 153 + 153 + 7 = 313 characters, sent as three parts that the card delivers in the order 3,
    // 1, 2.
    const std::string text = std::string(153, 'a') + std::string(153, 'b') + "the end";
    card().receiveSms({"+491701234567", text, false, false, false, {3, 1, 2}, -1});
    ASSERT_TRUE(waitFor([] { return g_sms.arrivals.size() == 3; }));

    // Indexed by partNumber 1 to 3; index 0 stays unused.
    std::string joined[4];
    std::vector<int> partsSeen;
    for (auto [storage, index] : g_sms.arrivals) {
        EXPECT_EQ(storage, 0);
        MEC_EngineSmsRecord r = recordFor(storage);
        ASSERT_EQ(MEC_GetMessage(index, &r), 0);
        EXPECT_EQ(r.stat, 2);
        EXPECT_EQ(std::uint32_t{r.isLongMessage}, 1u);  // a copy: the record is packed
        EXPECT_EQ(r.totalParts, 3);
        EXPECT_STREQ(r.sender, "+491701234567");
        EXPECT_NE(r.receivedTime[0], 0);
        partsSeen.push_back(r.partNumber);
        joined[r.partNumber] = textOf(r);
    }
    // Arrivals are announced in delivery order, not part order, and each part is read on its own.
    EXPECT_EQ(partsSeen, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(joined[1] + joined[2] + joined[3], text);
}

TEST_F(EngineSmsTest, Ucs2AndFlashMessages)
{
    // These characters are outside the GSM alphabet, so the text must come back with coding TEXT
    // and the emoji intact. The flash message goes to onFlash, not onArrival, hence one arrival
    // and one flash.
    card().receiveSms({"10086", "余额 12.5 元 😀", false, false, false, {}, -1});
    card().receiveSms({"+4412345", "Flash!", true, false, false, {}, -1});
    ASSERT_TRUE(waitFor([] { return g_sms.arrivals.size() == 1 && g_sms.flashes.size() == 1; }));
    MEC_EngineSmsRecord r = recordFor(g_sms.arrivals[0].first);
    ASSERT_EQ(MEC_GetMessage(g_sms.arrivals[0].second, &r), 0);
    EXPECT_EQ(textOf(r), "余额 12.5 元 😀");
    EXPECT_EQ(r.coding, MEC_SMS_CODING_TEXT);
    EXPECT_EQ(g_sms.flashes[0], (std::pair<std::string, std::string>{"+4412345", "Flash!"}));
}

TEST_F(EngineSmsTest, SavedDraftIsListedAndDeleted)
{
    // The euro sign and the square brackets need escape codes in the GSM 7-bit alphabet, so the
    // round trip checks that conversion both ways.
    MEC_EngineSmsRecord draft = gsmDraft(0, "+8613912345678", "Price: 5€ [ok]");
    ASSERT_EQ(MEC_SaveMessage(&draft), 0);
    // The save writes the new index back into the record.
    EXPECT_GT(draft.index, 0);

    ASSERT_EQ(MEC_LoadMessages(0), 0);
    MEC_EngineSmsRecord r = recordFor(0);
    ASSERT_EQ(MEC_GetFirstMessage(0, &r), 0);
    EXPECT_EQ(r.index, draft.index);
    EXPECT_EQ(r.stat, 4);
    EXPECT_STREQ(r.recipient, "+8613912345678");
    EXPECT_EQ(textOf(r), "Price: 5€ [ok]");
    r = recordFor(0);
    // Only the one draft is stored, so the next read reports nothing stored.
    EXPECT_EQ(MEC_GetNextMessage(&r), MEC_ERR_NOTHING_STORED);

    ASSERT_EQ(MEC_DeleteMessage(draft.index, 0), 0);
    EXPECT_EQ(MEC_LoadMessages(0), MEC_ERR_NOTHING_STORED);
}

TEST_F(EngineSmsTest, UnreadablePduStaysListedAndOnTheCard)
{
    // An undecodable PDU written straight into SIM slot 1 must be listed with coding UNREADABLE
    // and empty text, and must stay on the card.
    card().update([](CardModel& m) { m.messages().store("SM", {1, "0004FFFF"}); });
    ASSERT_EQ(MEC_LoadMessages(0), 0);
    MEC_EngineSmsRecord r = recordFor(0);
    ASSERT_EQ(MEC_GetFirstMessage(0, &r), 0);
    EXPECT_EQ(r.coding, MEC_SMS_CODING_UNREADABLE);
    EXPECT_EQ(r.stat, 1);
    EXPECT_EQ(textOf(r), "");
    int used = 0;
    card().inspect([&](const CardModel& m) { used = m.messages().used("SM"); });
    EXPECT_EQ(used, 1);
}

TEST_F(EngineSmsTest, FullSimRefusesTheSave)
{
    // With the SIM storage full, storage 0 refuses the save while storage 1 still takes the same
    // draft.
    card().fillMessageMemory("SM");
    MEC_EngineSmsRecord draft = gsmDraft(0, "123", "x");
    EXPECT_NE(MEC_SaveMessage(&draft), 0);
    MEC_EngineSmsRecord toModem = gsmDraft(1, "123", "x");
    EXPECT_EQ(MEC_SaveMessage(&toModem), 0);
}

TEST_F(EngineSmsTest, SendWithReportAndARefusedSend)
{
    MEC_SmsConfigRecord config{};
    // validity and saveLocation take characters, statusReport a number.
    config.validity = '1';
    config.statusReport = 1;
    config.saveLocation = '0';
    ASSERT_EQ(MEC_SetSmsConfig(config), 0);

    MEC_EngineSmsRecord message = gsmDraft(0, "+15551234", "hello");
    ASSERT_EQ(MEC_SendMessage(&message), 0);
    // The card's status report reaches g_sms through onReport.
    ASSERT_TRUE(waitFor([] { return g_sms.reports.size() == 1; }));
    EXPECT_EQ(std::get<0>(g_sms.reports[0]), 0);
    EXPECT_EQ(std::get<1>(g_sms.reports[0]), "+15551234");
    // Only the length of the time string, 19, is checked, not its value.
    EXPECT_EQ(std::get<2>(g_sms.reports[0]).size(), 19u);

    // Only the next send fails; the same message then goes through.
    card().failNextSend();
    EXPECT_NE(MEC_SendMessage(&message), 0);
    EXPECT_EQ(MEC_SendMessage(&message), 0);
}

TEST_F(EngineSmsTest, PcStorageKeepsTextBytesAndStatus)
{
    MEC_EngineSmsRecord saved = recordFor(2);
    saved.stat = 2;
    saved.coding = MEC_SMS_CODING_GSM7;
    std::strcpy(saved.sender, "+491234");
    // The text is raw UTF-8 although coding says GSM7; storage 2 must hand back the same bytes.
    std::strcpy(reinterpret_cast<char*>(saved.text), "grüße");
    saved.receivedTime[0] = 2025;
    saved.receivedTime[1] = 3;
    saved.receivedTime[2] = 4;
    ASSERT_EQ(MEC_SaveMessage(&saved), 0);

    // The status changes to 1 while text, time and sender stay as saved, as the reads below check.
    ASSERT_EQ(MEC_SetMessageStatus(saved.index, 1, 2), 0);
    MEC_EngineSmsRecord r = recordFor(2);
    ASSERT_EQ(MEC_GetMessage(saved.index, &r), 0);
    EXPECT_EQ(textOf(r), "grüße");
    EXPECT_EQ(r.stat, 1);
    EXPECT_EQ(r.receivedTime[0], 2025);
    EXPECT_STREQ(r.sender, "+491234");

    ASSERT_EQ(MEC_DeleteMessage(saved.index, 2), 0);
    // Deleting the same index again fails, and the storage is then empty.
    EXPECT_NE(MEC_DeleteMessage(saved.index, 2), 0);
    EXPECT_EQ(MEC_LoadMessages(2), MEC_ERR_NOTHING_STORED);
}

} // namespace
} // namespace modemsim
