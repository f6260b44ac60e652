/*
 * Drives the data-log page TDataLogForm over an engine database started without a card.
 * AppendConnection stores a finished connection as a log entry, which is read back through
 * TBL_Cr::ForEachLogEntry or counted with MEC_GetCallEntryCount. RemoveOldEntries deletes entries
 * whose start is before the three-month cut-off of a given day. StatButtonClick lists the entries
 * whose start falls in the dtpFrom to dtpTo range, plus a totals row. Message boxes go through
 * ScriptedDialogService, and the English texts are installed before the form is built.
 */
#include "EngineHarness.h"

#include "dataconn/Ui_dataconnectlog.h"
#include "engine/callrecords/TBL_Cr.h"
#include "tests/support/Shots.h"
#include "ui_common/ScriptedDialogService.h"
#include "ui_common/TResStringManager.h"

#include <QDateEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The log page over a fresh engine database (no card needed for the call-entry lists).
class DataLogFormTest : public testing::Test {
protected:
    DataLogFormTest()
    {
        // UseNoCard comes before Start; the call-entry lists work from the database alone.
        m_engine.UseNoCard();
        m_engine.Start();
    }
    // Clears the process-wide pointer so no later test reaches this fixture's destroyed m_english.
    ~DataLogFormTest() override { SetResStringManager(nullptr); }

    // Only the end, the duration and the received bytes vary between tests; 1024 bytes are always
    // sent.
    static PendingConnection connection(QDate endDay, QTime endTime, std::uint32_t seconds, std::uint64_t received)
    {
        PendingConnection c;
        c.endTime = QDateTime(endDay, endTime);
        c.durationSeconds = seconds;
        c.userName = QStringLiteral("ann");
        c.bytesSent = 1024;
        c.bytesReceived = received;
        c.ipAddress = QStringLiteral("10.64.64.1");
        return c;
    }

    // Texts of columns 1 to 4 of top-level item i; column 0 is left out.
    QStringList row(int i) const
    {
        QStringList texts;
        for (int c = 1; c < 5; ++c)
            texts << m_form.ListViewDataLog()->topLevelItem(i)->text(c);
        return texts;
    }

    EngineHarness m_engine;
    TResStringManager m_english{QStringLiteral(MODEMDESK_LANGUAGE_DIR)};
    // The comma expression installs m_english as the string manager during member initialisation,
    // after m_english exists and before m_dialogs and m_form are built, so the form finds its
    // texts.
    bool m_textsSet = (SetResStringManager(&m_english), true);
    ScriptedDialogService m_dialogs;
    TDataLogForm m_form{nullptr};
};

TEST_F(DataLogFormTest, ZeroSecondsAreNotLoggedAndTheStartIsEndMinusDuration)
{
    // A zero-second connection is refused and writes nothing, so the count stays 0.
    EXPECT_FALSE(m_form.AppendConnection(connection(QDate(2026, 3, 1), QTime(0, 0, 30), 0, 1)));
    EXPECT_EQ(MEC_GetCallEntryCount(4, 2), 0);
    ASSERT_TRUE(m_form.AppendConnection(connection(QDate(2026, 3, 1), QTime(0, 0, 30), 60, 2048)));
    std::vector<ConnectionLogEntry> entries;
    TBL_Cr::ForEachLogEntry([&entries](const ConnectionLogEntry& e) { entries.push_back(e); });
    ASSERT_EQ(entries.size(), 1u);
    // End 00:00:30 on 1 March minus 60 s: the stored start is 23:59:30 on 28 February.
    EXPECT_EQ(entries[0].start, QDateTime(QDate(2026, 2, 28), QTime(23, 59, 30)));
}

TEST_F(DataLogFormTest, OpeningOn31MayRemovesWhatStartedBefore28February)
{
    m_form.AppendConnection(connection(QDate(2026, 2, 27), QTime(12, 0), 10, 1));
    m_form.AppendConnection(connection(QDate(2026, 2, 28), QTime(0, 0, 5), 10, 1));  // started 27 Feb
    m_form.AppendConnection(connection(QDate(2026, 2, 28), QTime(12, 0), 10, 1));
    m_form.AppendConnection(connection(QDate(2026, 5, 31), QTime(12, 0), 10, 1));
    // The cut-off for 31 May is 28 February. The entry of 27 February and the one ending 00:00:05
    // on 28 February (its 10 s started on the 27th) are removed; the other two stay.
    EXPECT_EQ(m_form.RemoveOldEntries(QDate(2026, 5, 31)), 2);
    EXPECT_EQ(MEC_GetCallEntryCount(4, 2), 2);
}

TEST_F(DataLogFormTest, OneDayRangeListsThatDaysConnectionsAndTheTotal)
{
    m_form.AppendConnection(connection(QDate(2026, 4, 1), QTime(23, 0), 60, 10 * 1024));
    // 7200 s before 01:00 on 2 April is 23:00 on 1 April, so a one-day range of 1 April selects it
    // by its start; the 12:00 entry on 2 April falls outside.
    m_form.AppendConnection(connection(QDate(2026, 4, 2), QTime(1, 0), 7200, 20 * 1024));  // started 1 April
    m_form.AppendConnection(connection(QDate(2026, 4, 2), QTime(12, 0), 60, 40 * 1024));
    m_form.dtpFrom()->setDate(QDate(2026, 4, 1));
    m_form.dtpTo()->setDate(QDate(2026, 4, 1));
    m_form.StatButtonClick();
    ASSERT_EQ(m_form.ListViewDataLog()->topLevelItemCount(), 3);
    // Sent 1024 bytes shows as 1 and received 10 × 1024 as 10, with their sum 11 in the last
    // column.
    EXPECT_EQ(row(0), (QStringList{QStringLiteral("1.4.2026(10.64.64.1)"), QStringLiteral("1"), QStringLiteral("10"),
                                   QStringLiteral("11")}));
    // Fills the live figures and sizes the page for the screenshot that SaveShotIfAsked takes when
    // asked.
    m_form.ShowLive(QStringLiteral("00 h 12 min 05 s"), 20480, 1024, 96, 12);
    m_form.resize(610, 380);
    test_support::SaveShotIfAsked(m_form, QStringLiteral("statistics-page"));
    // Row 2 is the totals row: 1 + 1 sent, 10 + 20 received, 32 together.
    EXPECT_EQ(row(2).mid(1), (QStringList{QStringLiteral("2"), QStringLiteral("30"), QStringLiteral("32")}));

    // From 3 April to 1 April is a reversed range: a message box is shown and the three rows stay.
    m_form.dtpFrom()->setDate(QDate(2026, 4, 3));
    m_form.StatButtonClick();
    ASSERT_FALSE(m_dialogs.Shown().empty());
    EXPECT_EQ(m_form.ListViewDataLog()->topLevelItemCount(), 3) << "an invalid range leaves the list";
}

} // namespace
