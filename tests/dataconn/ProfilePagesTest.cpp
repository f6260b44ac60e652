/*
 * Exercises the profile list page TSet_netsub and its add and edit windows over delivered settings
 * files written to a fresh temporary directory. The fixture installs a SettingsStore on that
 * directory, loads the default profiles, marks the device Ready and fills the list; teardown
 * removes the store, the directory and the string manager. Dialogs run through
 * ScriptedDialogService: OnShow hooks type into the window being shown and press OK, and
 * AnswerNext scripts the reply to a question box. Modem parameters the page sends out arrive
 * through a callback that the fixture records in m_modemParams.
 */
#include "dataconn/ProfileDialog.h"
#include "dataconn/Ui_setnetsub.h"

#include "engine/settings/DeliveredSettings.h"
#include "engine/settings/Settings.h"
#include "controls/TImButton.h"
#include "tests/support/Shots.h"
#include "ui_common/ScriptedDialogService.h"
#include "ui_common/TResStringManager.h"

#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The profile list page and its two windows over the delivered settings files.
class ProfilePagesTest : public testing::Test {
protected:
    ProfilePagesTest()
    {
        // mkdtemp replaces the XXXXXX in the buffer itself, so the pattern is a writable
        // std::string; the name it returns becomes m_dir.
        std::string pattern = ::testing::TempDir() + "profiles-XXXXXX";
        m_dir = ::mkdtemp(pattern.data());
        EXPECT_TRUE(WriteDeliveredSettings(m_dir));
        SetProcessSettingsStore(std::make_unique<SettingsStore>(m_dir));
        LoadDefaultProfiles();
        m_page.DeviceStateChanged(DeviceState::Ready);
        m_page.FillList();
    }
    ~ProfilePagesTest() override
    {
        // The process store is reset before its directory is deleted.
        SetProcessSettingsStore(nullptr);
        fs::remove_all(m_dir);
        SetResStringManager(nullptr);
    }

    // Adds a profile through the add window as a user would type it.
    void AddThroughWindow(const QString& name)
    {
        // The hook acts only on the add window: it types the name and dial number and presses OK
        // while the dialog is shown; name is captured by value because the hook lives on in
        // m_dialogs after this call.
        m_dialogs.OnShow([&, name](QDialog& d) {
            if (auto* add = qobject_cast<TSet_netpopform*>(&d)) {
                add->Edit_filename()->setText(name);
                add->Edit_login_no()->setText(QStringLiteral("*99#"));
                add->OkButtonClick();
            }
        });
        m_page.AddButtonClick();
        // Clearing the hook keeps later dialogs from being filled as add windows.
        m_dialogs.OnShow({});
    }

    // Row of the exact name in the list, or -1 when it is not listed.
    int Row(const QString& name) const
    {
        const auto items = m_page.ListBoxFileName()->findItems(name, Qt::MatchExactly);
        return items.isEmpty() ? -1 : m_page.ListBoxFileName()->row(items.first());
    }

    fs::path m_dir;
    TResStringManager m_english{QStringLiteral(MODEMDESK_LANGUAGE_DIR)};
    // Installs the texts during member initialisation, ahead of the windows and the page declared
    // after it.
    bool m_textsSet = (SetResStringManager(&m_english), true);
    ScriptedDialogService m_dialogs;
    // Declared before m_page, which is given pointers to both windows.
    TSet_netpopform m_add{nullptr};
    TSet_netpopeditform m_edit{nullptr};
    std::vector<std::tuple<std::string, std::string, std::string>> m_modemParams;
    // Each call of the page's callback appends its three strings, in order, to m_modemParams.
    TSet_netsub m_page{nullptr, &m_add, &m_edit, [this](const std::string& t, const std::string& a, const std::string& p) {
                           m_modemParams.emplace_back(t, a, p);
                       }};
};

TEST_F(ProfilePagesTest, AddedProfileIsStoredAndListedAsTyped)
{
    const int before = m_page.ListBoxFileName()->count();
    // The list starts with at least the preset profiles.
    ASSERT_GE(before, TSet_netsub::kPresetCount);
    AddThroughWindow(QStringLiteral(" Travel "));
    EXPECT_EQ(m_page.ListBoxFileName()->count(), before + 1);
    NetConfigRecord stored;
    // The stored record keeps the blanks of the typed name; with only name and dial number typed,
    // ApnMode is "1".
    FindProfile(" Travel ", stored);
    EXPECT_EQ(stored.name(), " Travel ");
    EXPECT_EQ(stored.text(NetConfigRecord::ApnMode), "1");
}

TEST_F(ProfilePagesTest, TheDefaultProfileCannotBeDeleted)
{
    // The current default's row: deleting it must give an error box and leave it listed.
    const int row = Row(m_page.Edit_Default()->text());
    ASSERT_GE(row, 0);
    m_page.ListBoxFileName()->setCurrentRow(row);
    m_page.DeleteButtonClick();
    ASSERT_FALSE(m_dialogs.Shown().empty());
    EXPECT_EQ(m_dialogs.Shown().back().kind, BoxKind::Error);
    EXPECT_GE(Row(m_page.Edit_Default()->text()), 0);
}

TEST_F(ProfilePagesTest, PresetsOpenReadOnlyAndOthersCanBeDeleted)
{
    // Row 0 is a preset: Delete is disabled, and its edit window opens with the name and APN
    // fields disabled; Cancel then closes it.
    m_page.ListBoxFileName()->setCurrentRow(0);
    EXPECT_FALSE(m_page.DeleteButton()->isEnabled());
    bool readOnly = false;
    m_dialogs.OnShow([&](QDialog& d) {
        if (auto* edit = qobject_cast<TSet_netpopeditform*>(&d))
            readOnly = !edit->Edit_filename()->isEnabled() && !edit->Edit_manual_APN()->isEnabled();
    });
    m_dialogs.AnswerNext(ScriptedDialogService::kCancel);
    m_page.EditButtonClick();
    EXPECT_TRUE(readOnly);
    m_dialogs.OnShow({});

    AddThroughWindow(QStringLiteral("Spare"));
    m_page.ListBoxFileName()->setCurrentRow(Row(QStringLiteral("Spare")));
    EXPECT_TRUE(m_page.DeleteButton()->isEnabled());
    // OK answers the delete confirmation; the profile must leave both the list and the stored
    // names.
    m_dialogs.AnswerNext(ScriptedDialogService::kOk);
    m_page.DeleteButtonClick();
    EXPECT_EQ(Row(QStringLiteral("Spare")), -1);
    std::vector<std::string> names;
    ReadProfileNames(names);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Spare"), 0);
}

TEST_F(ProfilePagesTest, RenamingTheDefaultProfileUpdatesTheDefaultEverywhere)
{
    AddThroughWindow(QStringLiteral("Mine"));
    m_page.ListBoxFileName()->setCurrentRow(Row(QStringLiteral("Mine")));
    m_page.DefaultButtonClick();
    EXPECT_EQ(m_page.Edit_Default()->text(), QStringLiteral("Mine"));
    m_dialogs.OnShow([](QDialog& d) {
        if (auto* edit = qobject_cast<TSet_netpopeditform*>(&d)) {
            // The advanced part is opened before the screenshot and the rename to "Mine 2".
            edit->ImButton_Advanced()->click();
            test_support::SaveShotIfAsked(*edit, QStringLiteral("profile-editor"));
            edit->Edit_filename()->setText(QStringLiteral("Mine 2"));
            edit->OkButtonClick();
        }
    });
    m_page.EditButtonClick();
    m_dialogs.OnShow({});
    EXPECT_EQ(m_page.Edit_Default()->text(), QStringLiteral("Mine 2"));
    EXPECT_EQ(DefaultProfile().name(), "Mine 2");
    // Reloading from the files shows the rename reached the stored default and not only memory.
    LoadDefaultProfiles();
    EXPECT_EQ(DefaultProfile().name(), "Mine 2") << "defaultcfg.ran holds the new name";
    EXPECT_EQ(m_modemParams.size(), 2u) << "set default and the edit of the default, both in state 12";
}

TEST_F(ProfilePagesTest, AListThatIsNotAWholeNumberOfRecordsDisablesTheButtons)
{
    // Appending six bytes to config.ran leaves it no whole number of records; FillList then shows
    // an error and disables Add and Delete.
    std::ofstream(m_dir / "config.ran", std::ios::app | std::ios::binary) << "ragged";
    m_page.FillList();
    EXPECT_FALSE(m_page.AddButton()->isEnabled());
    EXPECT_FALSE(m_page.DeleteButton()->isEnabled());
    ASSERT_FALSE(m_dialogs.Shown().empty());
    EXPECT_EQ(m_dialogs.Shown().back().kind, BoxKind::Error);
}

} // namespace
