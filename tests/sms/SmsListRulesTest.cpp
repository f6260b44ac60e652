// The SMS list's rules: time stamps between the store's and the list's form, the order of
// rows, the buttons by device state, box and selection, and the export line.
#include "FakeSmsStore.h"

#include "sms/SmsListRules.h"
#include "ui_common/TResStringManager.h"

#include <gtest/gtest.h>

namespace {

using DS = DeviceState;

// DisplayTime turns the store's year-first stamp, with one or two blanks before the time, into
// day-month-year with one blank. Empty or cut-short stamps give an empty string. The round trip
// through StoredTime is checked only where a display form exists.
TEST(SmsListRulesTest, TimeStampsTurnIntoTheListsFormAndBack)
{
    struct Case {
        const char* name;
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {
        {"two blanks as the store keeps it", "2026-12-13  08:05:09", "13-12-2026 08:05:09"},
        {"one blank", "2025-01-02 23:59:00", "02-01-2025 23:59:00"},
        {"empty", "", ""},
        {"damaged", "2026-12", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayTime(c.stored), c.shown) << c.name;
        if (*c.shown) {
            EXPECT_EQ(DisplayTime(StoredTime(c.shown)), c.shown) << c.name;
        }
    }
}

// Each record's number is set to its own time stamp, so the sorted order can be read back from the
// numbers. In descending order, 2026 comes before 2025 even though 31 is larger than 01, and the
// empty stamp sorts last.
TEST(SmsListRulesTest, RowsSortByYearBeforeDayAndMonth)
{
    FakeSmsStore store;
    const char* times[] = {"2025-12-31  10:00:00", "2026-01-01  09:00:00", "2026-01-01  09:00:01", ""};
    for (const char* time : times) {
        SmsRecord r = FakeSmsStore::Message(2, 1, time);
        std::strcpy(r.timeStamp, time);
        store.Add(r);
    }
    std::vector<SmsRow> rows = LoadRows(store, {SmsBox::Inbox, SmsStorage::Pc});
    SortByTime(rows, true);
    std::vector<std::string> order;
    for (const SmsRow& row : rows)
        order.emplace_back(row.record->number);
    EXPECT_EQ(order, (std::vector<std::string>{"2026-01-01  09:00:01", "2026-01-01  09:00:00", "2025-12-31  10:00:00", ""}));
    // After loading, the row's record carries its stamp in the list's display form.
    EXPECT_STREQ(rows.front().record->timeStamp, "01-01-2026 09:00:01");
}

// Fields compare in the order storage selector, open, reply, forward, transfer, save number. Reply
// appears only for a single inbox message on a ready device. Two chosen messages keep only the
// selector and transfer. SimAccepted leaves only open and save number. Modem storage drops
// transfer.
TEST(SmsListRulesTest, ButtonsFollowStateBoxAndSelection)
{
    struct Case {
        const char* name;
        DS state;
        SmsView view;
        int selected;
        SmsListButtons expected;
    };
    const Case cases[] = {
        {"inbox, ready", DS::Ready, {SmsBox::Inbox, SmsStorage::Pc}, 1, {true, true, true, true, true, true}},
        {"outbox, ready", DS::Ready, {SmsBox::Outbox, SmsStorage::Sim}, 1, {true, true, false, true, true, true}},
        {"drafts, ready", DS::Ready, {SmsBox::Drafts, SmsStorage::Pc}, 0, {true, true, false, false, false, true}},
        {"every box, ready", DS::Ready, {SmsBox::All, SmsStorage::Pc}, 1, {true, true, false, false, false, true}},
        {"inbox, SIM accepted", DS::SimAccepted, {SmsBox::Inbox, SmsStorage::Pc}, 1, {false, true, false, false, false, true}},
        {"inbox, two chosen", DS::Ready, {SmsBox::Inbox, SmsStorage::Pc}, 2, {true, false, false, false, true, false}},
        {"modem memory, ready", DS::Ready, {SmsBox::Inbox, SmsStorage::Modem}, 1, {true, true, true, true, false, true}},
    };
    for (const Case& c : cases) {
        const SmsListButtons b = ListButtons(c.state, c.view, c.selected);
        const SmsListButtons& e = c.expected;
        EXPECT_EQ(b.storageSelector, e.storageSelector) << c.name;
        EXPECT_EQ(b.open, e.open) << c.name;
        EXPECT_EQ(b.reply, e.reply) << c.name;
        EXPECT_EQ(b.forward, e.forward) << c.name;
        EXPECT_EQ(b.transfer, e.transfer) << c.name;
        EXPECT_EQ(b.saveNumber, e.saveNumber) << c.name;
    }
}

TEST(SmsListRulesTest, SearchFindsNumberNameAndTextAndTheConversationIsInTimeOrder)
{
    // The table supplies the box names that ExportLine writes. It is removed at the end so later
    // tests do not pick it up.
    TResStringManager texts{StringTable{{2001, QStringLiteral("Inbox")}, {2002, QStringLiteral("Outbox")}}};
    SetResStringManager(&texts);
    FakeSmsStore store;
    auto add = [&](std::uint8_t storage, std::uint8_t stat, const char* number, const char* text, const char* time) {
        SmsRecord r = FakeSmsStore::Message(storage, stat, number, text);
        std::strcpy(r.timeStamp, time);
        store.Add(r);
    };
    add(2, 1, "+491701234567", "Dinner\nat eight?", "2026-12-11  18:42:10");
    add(2, 3, "01701234567", "Yes!", "2026-12-11  18:45:00");
    add(0, 1, "+491701234567", "Bring wine", "2026-12-11  18:50:00");
    add(2, 1, "10086", "Balance 12.50", "2026-12-12  20:01:02");
    add(2, 1, "Operator", "Welcome", "2026-12-10  10:00:00");

    // The search ignores case, so "DINNER" finds "Dinner".
    EXPECT_EQ(LoadRows(store, {SmsBox::All, SmsStorage::Pc}, QStringLiteral("DINNER")).size(), 1u);
    // Only PC storage is viewed, so "1701" finds the two PC records whose numbers contain it, not
    // the SIM copy.
    EXPECT_EQ(LoadRows(store, {SmsBox::All, SmsStorage::Pc}, QStringLiteral("1701")).size(), 2u);

    EXPECT_EQ(Conversation(store, "Operator").size(), 1u);
    // The spaced number matches both the +49 and the leading-zero forms, across PC and SIM
    // storage. The three results come back ordered by time, oldest first.
    const std::vector<SmsRow> talk = Conversation(store, "+49 170 1234567");
    ASSERT_EQ(talk.size(), 3u);
    EXPECT_STREQ(talk[0].record->text, "Dinner\nat eight?");
    EXPECT_STREQ(talk[1].record->text, "Yes!");
    EXPECT_STREQ(talk[2].record->text, "Bring wine");
    // The export line is tab-separated: box name, number, an empty field, display time, then the
    // text with its newline turned into a blank.
    EXPECT_EQ(ExportLine(*talk[0].record),
              QStringLiteral("Inbox\t+491701234567\t\t11-12-2026 18:42:10\tDinner at eight?"));
    SetResStringManager(nullptr);
}

} // namespace
