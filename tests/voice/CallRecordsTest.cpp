// The call records window against a store in memory: each finished call lands in its list with
// its duration, the lists sort by a column, the buttons follow the selection, delete and clear
// keep what the store refused, the missed-call notice stops with the missed list.
#include "voice/Ui_cr.h"

#include "controls/TImButton.h"
#include "ui_common/ScriptedDialogService.h"
#include "ui_common/StringTable.h"
#include "ui_common/TResStringManager.h"

#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <set>

namespace {

// In-memory CallRecordStore where 0 reports success and 13 a refused delete or clear, so tests can
// decide which operations fail.
class MemoryCallStore final : public CallRecordStore {
public:
    // All lists share one vector; each entry's listType decides which list it belongs to.
    std::vector<CallEntry> entries;
    // Entry indexes that Delete refuses, leaving those entries in place.
    std::set<std::int32_t> refuseDelete;
    bool refuseClear = false;
    // Save gives each entry the next number from 1 upward, so every stored entry has a distinct
    // entryIndex that Delete can match.
    int nextIndex = 1;

    // Returns copies of the entries of one list in the order they were saved.
    std::vector<CallEntry> List(CallEntry::List type) override
    {
        std::vector<CallEntry> list;
        for (const CallEntry& e : entries) {
            if (e.listType == type)
                list.push_back(e);
        }
        return list;
    }
    int Save(const CallEntry& entry) override
    {
        entries.push_back(entry);
        entries.back().entryIndex = nextIndex++;
        return 0;
    }
    int Delete(std::int32_t index) override
    {
        if (refuseDelete.count(index))
            return 13;
        // Removes every entry with that index; an unknown index removes nothing and still returns
        // 0.
        std::erase_if(entries, [&](const CallEntry& e) { return e.entryIndex == index; });
        return 0;
    }
    int Clear(CallEntry::List type) override
    {
        // When set, Clear fails for any list and removes nothing.
        if (refuseClear)
            return 13;
        std::erase_if(entries, [&](const CallEntry& e) { return e.listType == type; });
        return 0;
    }
    // Counts through List, so the count always agrees with what List returns.
    int Count(CallEntry::List type) override { return static_cast<int>(List(type).size()); }
};

class CallRecordsTest : public testing::Test {
protected:
    // The string table supplies the texts the tests expect, e.g. "Unknown" for a call without a
    // number and the list words in the saved-count label.
    CallRecordsTest()
        : m_texts(StringTable{{5015, QStringLiteral("Unknown")}, {7016, QStringLiteral("dialled")},
                              {7017, QStringLiteral("received")}, {7018, QStringLiteral("missed")},
                              {7013, QStringLiteral("Missed calls")}, {7015, QStringLiteral("Dialled calls")}})
    {
        // The table is installed before the form is built so that its texts resolve; the
        // destructor destroys the form before uninstalling the table.
        SetResStringManager(&m_texts);
        m_form = std::make_unique<TCrForm>(nullptr, m_store);
        CallRecordsShell shell;
        // Each shell callback only records its call, so tests can check what the form asked for
        // without dialling or composing.
        shell.clearMissedCallNotice = [this] { ++m_missedCleared; };
        shell.dialNumber = [this](const QString& n) { m_dialled << n; };
        shell.openComposer = [this](const QString& r) { m_recipients = r; };
        // Gives a name only for +491701, so every other number has an empty name.
        shell.nameOf = [](const QString& n) { return n == QLatin1String("+491701") ? QStringLiteral("Ann") : QString(); };
        m_form->SetShell(std::move(shell));
    }
    ~CallRecordsTest() override
    {
        m_form.reset();
        SetResStringManager(nullptr);
    }

    // Passes the call's start time; the stored duration is the time from then until the entry is
    // added, e.g. a start 3725 s ago stores 3725.
    void Add(CallEntry::List type, const char* number, QDateTime start)
    {
        m_form->AddCallEntry(type, start, number);
    }

    // Reads one column of every top-level row in the order the list shows them.
    QStringList Column(int column) const
    {
        QStringList texts;
        for (int i = 0; i < m_form->LvCallRecord->topLevelItemCount(); ++i)
            texts << m_form->LvCallRecord->topLevelItem(i)->text(column);
        return texts;
    }

    TResStringManager m_texts;
    // Tests queue its replies with AnswerNext before a click that asks a question.
    ScriptedDialogService m_dialogs;
    MemoryCallStore m_store;
    std::unique_ptr<TCrForm> m_form;
    int m_missedCleared = 0;
    QStringList m_dialled;
    QString m_recipients;
};

TEST_F(CallRecordsTest, AFinishedCallIsStoredWithItsDurationAndTheListSortsNewestFirst)
{
    const QDateTime now = QDateTime::currentDateTime();
    // The Dialled list is shown before anything is added, so added entries must appear as rows
    // without showing the list again.
    m_form->ShowList(CallEntry::Dialled);
    Add(CallEntry::Dialled, "+491701", now.addSecs(-3725));
    Add(CallEntry::Dialled, "0301234", now.addDays(-1));
    Add(CallEntry::Missed, "", now);  // another list: no row here

    // All three calls are stored even though the shown list has only two rows.
    ASSERT_EQ(m_store.entries.size(), 3u);
    EXPECT_EQ(m_store.entries[0].durationSeconds, 3725);
    EXPECT_EQ(Column(TCrForm::Number), (QStringList{"+491701", "0301234"}));
    EXPECT_EQ(Column(TCrForm::Name), (QStringList{"Ann", ""}));
    // 3725 s is 1 h 2 min 5 s, shown as 01:02:05.
    EXPECT_EQ(Column(TCrForm::Duration)[0], QStringLiteral("01:02:05"));
    // The label is the list's count over 50, followed by the list's word from the string table.
    EXPECT_EQ(m_form->RecordSaved->text(), QStringLiteral("2/50 dialled"));

    // One click on the date: oldest first; a click on the number: that column ascending.
    m_form->LvCallRecordColumnClick(TCrForm::Date);
    EXPECT_EQ(Column(TCrForm::Number), (QStringList{"0301234", "+491701"}));
    m_form->LvCallRecordColumnClick(TCrForm::Date);
    EXPECT_EQ(Column(TCrForm::Number), (QStringList{"+491701", "0301234"}));
    // Newest first again; a click on another header reverses once more: ascending.
    m_form->LvCallRecordColumnClick(TCrForm::Number);
    // Ascending by text, "+491701" comes first because '+' sorts before '0'.
    EXPECT_EQ(Column(TCrForm::Number), (QStringList{"+491701", "0301234"}));
    m_form->LvCallRecordColumnClick(TCrForm::Number);
    EXPECT_EQ(Column(TCrForm::Number), (QStringList{"0301234", "+491701"}));

    // A missed call without a number shows "unknown" as its name.
    m_form->ShowList(CallEntry::Missed);
    // The empty number has no name from the shell, so the "Unknown" text is shown; a number with
    // no name shows nothing.
    EXPECT_EQ(Column(TCrForm::Name), QStringList{"Unknown"});
    EXPECT_EQ(m_form->TitleLabel->text(), QStringLiteral("Missed calls"));
    EXPECT_EQ(m_form->RecordSaved->text(), QStringLiteral("1/50 missed"));
    // Showing the missed list calls clearMissedCallNotice at least once.
    EXPECT_GE(m_missedCleared, 1);
}

TEST_F(CallRecordsTest, TheButtonsFollowTheSelectionAndSmsTakesEverySelectedNumber)
{
    m_form->ShowList(CallEntry::Received);
    // Clear needs at least one row; Delete stays off until a row is selected.
    EXPECT_FALSE(m_form->CRClear->isEnabled());
    Add(CallEntry::Received, "111", QDateTime::currentDateTime().addSecs(-10));
    Add(CallEntry::Received, "222", QDateTime::currentDateTime());
    EXPECT_TRUE(m_form->CRClear->isEnabled());
    EXPECT_FALSE(m_form->CRDelete->isEnabled());

    // Row 0 is "222", the newer call, because the list shows the newest first.
    m_form->SelectRows({0});
    EXPECT_TRUE(m_form->CRDialling->isEnabled());
    EXPECT_TRUE(m_form->CRSaveNumber->isEnabled());
    m_form->CRDiallingClick();
    EXPECT_EQ(m_dialled, QStringList{"222"});

    // With two rows selected, Dial and Save number are disabled, while message and delete still
    // work on all of them.
    m_form->SelectRows({0, 1});
    EXPECT_FALSE(m_form->CRDialling->isEnabled());
    EXPECT_FALSE(m_form->CRSaveNumber->isEnabled());
    EXPECT_TRUE(m_form->CRNewMsg->isEnabled());
    EXPECT_TRUE(m_form->CRDelete->isEnabled());
    m_form->CRNewMsgClick();
    // Recipients are the selected numbers in row order, joined by ';'.
    EXPECT_EQ(m_recipients, QStringLiteral("222;111"));
}

TEST_F(CallRecordsTest, DeleteKeepsWhatTheStoreRefusedAndAnEmptiedMissedListStopsTheNotice)
{
    for (const char* number : {"1", "2", "3"})
        Add(CallEntry::Missed, number, QDateTime::currentDateTime());
    m_form->ShowList(CallEntry::Missed);
    // Refuses the second saved entry, number "2".
    m_store.refuseDelete = {m_store.entries[1].entryIndex};
    m_form->SelectRows({0, 1, 2});
    // Reset because showing the missed list has already cleared the notice.
    m_missedCleared = 0;
    m_dialogs.AnswerNext(ScriptedDialogService::kOk);
    m_form->CRDeleteClick();
    // Entries "1" and "3" are gone; the refused "2" stays in the list.
    EXPECT_EQ(Column(TCrForm::Number), QStringList{"2"});
    EXPECT_EQ(m_form->RecordSaved->text(), QStringLiteral("1/50 missed"));
    // The missed list is not empty, so the notice is left alone.
    EXPECT_EQ(m_missedCleared, 0);

    // No to the question: nothing is cleared.
    m_dialogs.AnswerNext(ScriptedDialogService::kCancel);
    // Cancel leaves the store untouched.
    m_form->CRClearClick();
    EXPECT_EQ(m_store.entries.size(), 1u);
    m_store.refuseClear = true;
    m_dialogs.AnswerNext(ScriptedDialogService::kOk);
    m_form->CRClearClick();
    // The refused clear keeps the row, yet the notice is cleared once.
    EXPECT_EQ(Column(TCrForm::Number), QStringList{"2"});
    EXPECT_EQ(m_missedCleared, 1);  // whatever the store answered
    m_store.refuseClear = false;
    m_dialogs.AnswerNext(ScriptedDialogService::kOk);
    // An accepted clear empties the list, and the count falls to 0/50.
    m_form->CRClearClick();
    EXPECT_TRUE(Column(TCrForm::Number).isEmpty());
    EXPECT_EQ(m_form->RecordSaved->text(), QStringLiteral("0/50 missed"));
}

} // namespace
