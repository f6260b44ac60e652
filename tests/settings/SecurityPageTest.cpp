// The security page against the simulated card: the PIN request through the password dialog
// with the attempts the SIM reports, and the database backup and restore.
#include "RecordingHost.h"
#include "SimCardEngine.h"

#include "settings/Ui_setsecurityfrm.h"

#include "controls/TImButton.h"
#include "engine/card/CardEngine.h"
#include "engine/settings/Settings.h"
#include "ui_common/ScriptedDialogService.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_passwd.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

class SecurityPageTest : public testing::Test {
protected:
    // The store lives in the simulated card's folder, so the engine's db.dat is beside it. The
    // chooser is replaced after Ready so that every file dialog returns m_chosen.
    SecurityPageTest()
    {
        SetResStringManager(&m_texts);
        SetProcessSettingsStore(std::make_unique<SettingsStore>(m_sim.Directory().toStdString()));
        m_page = std::make_unique<TSet_securityform>(&m_panel, m_host, RealCardEngine());
        m_page->DeviceStateChanged(DeviceState::Ready);
        m_page->SetFileChooser([this](bool) { return m_chosen; });
    }
    ~SecurityPageTest() override
    {
        // The page is destroyed before the store and the strings it uses are cleared.
        m_page.reset();
        SetProcessSettingsStore(nullptr);
        SetResStringManager(nullptr);
    }

    // Password dialogs are left out, so only message texts remain.
    std::vector<QString> ShownTexts() const
    {
        std::vector<QString> texts;
        for (const ShownDialog& shown : m_dialogs.Shown()) {
            if (shown.dialogClass != QLatin1String("TPasswordDlg"))
                texts.push_back(shown.text);
        }
        return texts;
    }
    // Returns an empty string when nothing has been shown.
    QString LastText() const { return ShownTexts().empty() ? QString() : ShownTexts().back(); }
    // The PC groups in the engine's db.dat, read and written beside the engine.
    int Groups() const
    {
        // Stays -1 if the query returns no row.
        int count = -1;
        Sql("SELECT COUNT(*) FROM pc_groups", &count);
        return count;
    }
    void AddGroup() const { Sql("INSERT INTO pc_groups(name) VALUES('Family')", nullptr); }
    // Opens a new connection on each call, read-write and without create, so db.dat must already
    // exist. The 2000 ms busy timeout waits out a lock held by the engine. A null count is used
    // for statements that return no rows.
    void Sql(const char* statement, int* count) const
    {
        sqlite3* db = nullptr;
        const QByteArray path = (m_sim.Directory() + QStringLiteral("/db.dat")).toUtf8();
        ASSERT_EQ(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* query = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, statement, -1, &query, nullptr), SQLITE_OK);
        const int step = sqlite3_step(query);
        if (count && step == SQLITE_ROW)
            *count = sqlite3_column_int(query, 0);
        sqlite3_finalize(query);
        sqlite3_close(db);
    }

    TResStringManager m_texts{QStringLiteral(PROJECT_SOURCE_DIR "/language")};
    ScriptedDialogService m_dialogs;
    // m_texts is declared first, so it outlives the page.
    SimCardEngine m_sim{"ready"};
    QWidget m_panel;
    RecordingHost m_host;
    std::unique_ptr<TSet_securityform> m_page;
    QString m_chosen;
};

TEST_F(SecurityPageTest, TheRequestIsSwitchedOnWithThePinAndTheDialogShowsTheAttemptsLeft)
{
    QString retries;
    // The hook answers each password dialog with the scenario PIN. It keeps the retry label only
    // if the label is visible, and an empty string otherwise.
    m_dialogs.OnShow([&](QDialog& dialog) {
        if (auto* pin = qobject_cast<TPasswordDlg*>(&dialog)) {
            retries = pin->LblRetries()->isVisibleTo(pin) ? pin->LblRetries()->text() : QString();
            pin->Edit_Password1()->setText(QStringLiteral("1234"));
        }
    });
    m_page->show();
    EXPECT_FALSE(m_page->CheckBox_EnablePIN()->isChecked());
    m_page->CheckBox_EnablePIN()->click();
    ASSERT_TRUE(m_page->ApplyButton()->isEnabled());
    m_page->ApplyButtonClick();
    // No wrong PIN has been spent, so the dialog shows 3 attempts.
    EXPECT_EQ(retries, GetString(3196_msg).arg(3));
    EXPECT_EQ(LastText(), GetString(1023_msg));
    EXPECT_TRUE(m_page->CheckBox_EnablePIN()->isChecked());
    std::uint8_t on = 0;
    ASSERT_EQ(RealCardEngine().IfPinEnable(on), 0);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(AllConfig().pinRequestEnabled(), 1);
}

TEST_F(SecurityPageTest, ABackupRestoresAndAFileThatIsNoDatabaseIsRefusedKeepingTheData)
{
    AddGroup();
    // The chosen name has no extension; the backup appears as saved.dat.
    m_chosen = m_sim.Directory() + QStringLiteral("/saved");
    m_page->ImButton_BKClick();
    EXPECT_EQ(LastText(), GetString(3114_msg));
    ASSERT_TRUE(QFile::exists(m_chosen + QStringLiteral(".dat")));

    // A second group after the backup lets the count tell restores apart: 2 means unchanged, 1
    // means restored.
    AddGroup();
    ASSERT_EQ(Groups(), 2);
    QFile notes(m_sim.Directory() + QStringLiteral("/notes.dat"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("these are my notes, not a database\n");
    notes.close();
    m_chosen = notes.fileName();
    // A file that is not a database is refused and the count stays 2.
    m_page->ImButton_RestoreClick();
    EXPECT_EQ(LastText(), GetString(3117_msg));
    EXPECT_EQ(Groups(), 2);

    m_chosen = m_sim.Directory() + QStringLiteral("/saved");
    m_page->ImButton_RestoreClick();
    EXPECT_EQ(LastText(), GetString(3116_msg));
    EXPECT_EQ(Groups(), 1);
}

TEST_F(SecurityPageTest, TheEnginesOwnDatabaseIsNeitherWrittenNorRead)
{
    AddGroup();
    // The name db points at the engine's own db.dat; the queued OK answers the dialog the backup
    // raises.
    m_chosen = m_sim.Directory() + QStringLiteral("/db");
    m_dialogs.AnswerNext(ScriptedDialogService::kOk);
    m_page->ImButton_BKClick();
    EXPECT_EQ(LastText(), GetString(3114_msg));
    m_page->ImButton_RestoreClick();
    EXPECT_EQ(LastText(), GetString(3116_msg));
    // The count stays at the single group added.
    EXPECT_EQ(Groups(), 1);
}

} // namespace
