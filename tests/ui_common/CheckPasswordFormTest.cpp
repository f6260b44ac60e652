/*
 * Tests the password confirmation box `TCheckPasswordForm`, which shows a dial profile's
 * credentials, lets the user change them and writes a changed profile into two record files in a
 * scratch folder. The fixture installs a one-entry string table and a scripted dialog service.
 * Tests fill the entries and press buttons from an `OnShow` callback, then read back which message
 * boxes appeared. A counting writer wrapped around `writeFileAtomically` lets a test prove that
 * nothing was written. Both files are laid out from `m_profile` by `putFiles`, so a test that
 * changes the profile must call it again.
 */
#include "ScratchDir.h"

#include "ui_common/Ui_checkpassword.h"

#include "controls/TImButton.h"
#include "ui_common/ScriptedDialogService.h"
#include "ui_common/TResStringManager.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>

namespace fs = std::filesystem;

namespace {

// Builds a profile record with a fixed dial number and credential prompting on. A `saveFlag` of
// "1" marks the credentials as saved, and only then does the form prefill its entries.
NetConfigRecord profileNamed(const std::string& name, const std::string& user = {}, const std::string& password = {},
                             const std::string& saveFlag = "0")
{
    NetConfigRecord record;
    record.setText(NetConfigRecord::Name, name);
    record.setText(NetConfigRecord::UserName, user);
    record.setText(NetConfigRecord::Password, password);
    record.setText(NetConfigRecord::DialNumber, "*99#");
    record.setText(NetConfigRecord::AskCredentials, "1");
    record.setText(NetConfigRecord::SaveCredentials, saveFlag);
    return record;
}

// Serialises the record so it can be compared with file contents; a list file is just such strings
// joined one after another.
std::string bytesOf(const NetConfigRecord& record)
{
    return std::string(record.bytes().begin(), record.bytes().end());
}

// What the scripted user types into the box before pressing OK.
struct Typed {
    QString userName;
    QString password;
    bool save;
};

class CheckPasswordFormTest : public testing::Test {
protected:
    CheckPasswordFormTest()
    {
        // Installed before any form is built, so message number 3051 shows as "#3051" in
        // `shownTexts`. The destructor uninstalls it.
        SetResStringManager(&m_texts);
        putFiles();
    }

    // defaultcfg.ran holds the profile, config.ran has it between two others.
    void putFiles()
    {
        m_dir.put("defaultcfg.ran", bytesOf(m_profile));
        m_dir.put("config.ran", bytesOf(profileNamed("Other")) + bytesOf(m_profile) + bytesOf(profileNamed("Last")));
    }
    ~CheckPasswordFormTest() override { SetResStringManager(nullptr); }

    // Shows the box over the profile, types into it and presses OK.
    int typeAndConfirm(const Typed& typed)
    {
        // Each write is counted and then forwarded unchanged to the atomic file write.
        TCheckPasswordForm form(nullptr, DefaultProfileWriter(m_dir.path(), [this](const fs::path& path, platform::ByteView bytes) {
            ++m_writes;
            return platform::writeFileAtomically(path, bytes);
        }));
        // The service calls this for every dialog it shows. The address check fills and confirms
        // only the form itself, not a message box the form opens after OK.
        m_dialogs.OnShow([&](QDialog& dialog) {
            if (&dialog != &form)
                return;
            form.Edit_UserName()->setText(typed.userName);
            form.Edit_Password()->setText(typed.password);
            form.CheckBox_Save()->setChecked(typed.save);
            form.CheckPwd_OKButton()->click();
        });
        // `Execute` updates `m_profile` and `m_nextDial` in place, and the tests inspect both
        // afterwards.
        return form.Execute(m_profile, m_nextDial);
    }

    std::vector<QString> shownTexts() const
    {
        std::vector<QString> texts;
        for (const ShownDialog& box : m_dialogs.Shown()) {
            // Keeps only message boxes, so a test sees failure texts such as "#3051" and nothing
            // else.
            if (box.dialogClass == QLatin1String("TMessageBoxForm"))
                texts.push_back(box.text);
        }
        return texts;
    }

    TResStringManager m_texts{StringTable{{3051, QStringLiteral("#3051")}}};
    ScriptedDialogService m_dialogs;
    ScratchDir m_dir{"checkpassword"};
    NetConfigRecord m_profile = profileNamed("Web", "alice", "secret", "1");
    DialCredentials m_nextDial{"alice", "secret"};
    int m_writes = 0;
};

TEST_F(CheckPasswordFormTest, FillsTheEntriesOnlyFromAProfileThatSavesThem)
{
    struct Row {
        std::string saveFlag;
        QString userName;
        bool ticked;
    };
    // With flag "0" the profile still holds alice/secret, yet the entries must come out empty and
    // the box unticked. In both rows the text typed before `Execute` is replaced.
    for (const Row& row : {Row{"1", "alice", true}, Row{"0", "", false}}) {
        m_profile.setText(NetConfigRecord::SaveCredentials, row.saveFlag);
        TCheckPasswordForm form(nullptr);
        form.Edit_UserName()->setText(QStringLiteral("typed before"));
        m_dialogs.OnShow([&](QDialog&) {
            EXPECT_EQ(form.Edit_UserName()->text(), row.userName);
            EXPECT_EQ(form.Edit_Password()->text(), row.ticked ? QStringLiteral("secret") : QString());
            EXPECT_EQ(form.CheckBox_Save()->isChecked(), row.ticked);
        });
        // The scripted service closes the box with Cancel after the `OnShow` checks have run.
        m_dialogs.AnswerNext(TCheckPasswordForm::kResultCancel);
        EXPECT_EQ(form.Execute(m_profile, m_nextDial), TCheckPasswordForm::kResultCancel);
    }
}

TEST_F(CheckPasswordFormTest, UnchangedCredentialsWriteNothing)
{
    const std::string listBefore = m_dir.content("config.ran");
    // Typing exactly the stored values with save ticked counts as no change: no write and no
    // message.
    EXPECT_EQ(typeAndConfirm({"alice", "secret", true}), TCheckPasswordForm::kResultOk);
    EXPECT_EQ(m_writes, 0);
    EXPECT_EQ(m_dir.content("config.ran"), listBefore);
    EXPECT_TRUE(shownTexts().empty());
}

struct ChangeCase {
    const char* name;
    Typed typed;
    std::string storedUser; // in the profile afterwards
    std::string storedPassword;
    std::string storedFlag;
};

// Makes gtest print the case name instead of the struct's bytes.
void PrintTo(const ChangeCase& c, std::ostream* out)
{
    *out << c.name;
}

class CredentialChangeTest : public CheckPasswordFormTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(CredentialChangeTest, RewritesTheProfileInBothFiles)
{
    const ChangeCase& c = GetParam();
    EXPECT_EQ(typeAndConfirm(c.typed), TCheckPasswordForm::kResultOk);

    // Unticking save stores empty credentials and flag "0", while the next dial still uses what
    // was typed.
    EXPECT_EQ(m_profile.text(NetConfigRecord::UserName), c.storedUser);
    EXPECT_EQ(m_profile.text(NetConfigRecord::Password), c.storedPassword);
    EXPECT_EQ(m_profile.text(NetConfigRecord::SaveCredentials), c.storedFlag);
    EXPECT_EQ(m_nextDial.userName, c.typed.userName.toStdString());
    EXPECT_EQ(m_nextDial.password, c.typed.password.toStdString());

    EXPECT_EQ(m_dir.content("defaultcfg.ran"), bytesOf(m_profile));
    // The rewritten record must stay between the same neighbours in the list file.
    EXPECT_EQ(m_dir.content("config.ran"),
              bytesOf(profileNamed("Other")) + bytesOf(m_profile) + bytesOf(profileNamed("Last")));
    EXPECT_TRUE(shownTexts().empty());
}

// `OtherUserNotSaved` shows that a new user is not stored when save is unticked. `MultiByteText`
// checks that non-ASCII input reaches the profile as the same bytes `toStdString` produces.
INSTANTIATE_TEST_SUITE_P(
    Changes, CredentialChangeTest,
    testing::Values(ChangeCase{"NewPasswordSaved", {"alice", "n3w", true}, "alice", "n3w", "1"},
                    ChangeCase{"NotSavedAnyMore", {"alice", "secret", false}, "", "", "0"},
                    ChangeCase{"OtherUserNotSaved", {"bob", "pw", false}, "", "", "0"},
                    ChangeCase{"MultiByteText", {QStringLiteral("j\u00fcrgen"), QStringLiteral("\u00e4\u00f6"), true},
                               "j\u00fcrgen", "\u00e4\u00f6", "1"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(CheckPasswordFormTest, AppendsTheProfileWhenTheListLacksIt)
{
    // A list without the "Web" profile: confirming changed credentials appends the profile at the
    // end.
    const std::string others = bytesOf(profileNamed("Other")) + bytesOf(profileNamed("Last"));
    m_dir.put("config.ran", others);
    typeAndConfirm({"alice", "changed", true});
    EXPECT_EQ(m_dir.content("config.ran"), others + bytesOf(m_profile));
}

TEST_F(CheckPasswordFormTest, LeavesBothFilesAloneWhenOneCannotBeRewritten)
{
    struct Row {
        const char* name;
        const char* file;
        std::optional<std::string> content; // nothing: the file is missing
    };
    // A whole record followed by four stray bytes, which do not form another record.
    const std::string ragged = bytesOf(profileNamed("Other")) + "tail";
    for (const Row& row : {Row{"RaggedList", "config.ran", ragged}, Row{"MissingList", "config.ran", std::nullopt},
                           Row{"MissingDefault", "defaultcfg.ran", std::nullopt}}) {
        SCOPED_TRACE(row.name);
        // Each row restores the profile, the credentials and both files, since the previous row's
        // `Execute` changed them.
        m_profile = profileNamed("Web", "alice", "secret", "1");
        m_nextDial = {};
        putFiles();
        if (row.content)
            m_dir.put(row.file, *row.content);
        else
            fs::remove(m_dir.path() / row.file);
        const std::string defaultBefore = m_dir.content("defaultcfg.ran");
        const std::string listBefore = m_dir.content("config.ran");

        // `Execute` still reports OK even though saving fails, and the failure is shown as message
        // 3051.
        EXPECT_EQ(typeAndConfirm({"alice", "changed", true}), TCheckPasswordForm::kResultOk);
        EXPECT_EQ(shownTexts().back(), QStringLiteral("#3051"));
        EXPECT_EQ(m_dir.content("defaultcfg.ran"), defaultBefore);
        EXPECT_EQ(m_dir.content("config.ran"), listBefore);
        // The connection still dials with what was typed, and the profile in memory keeps it.
        EXPECT_EQ(m_nextDial.password, "changed");
        EXPECT_EQ(m_profile.text(NetConfigRecord::Password), "changed");
    }
}

TEST_F(CheckPasswordFormTest, CancelChangesNothing)
{
    // The default writer is used here without counting, because only the file contents are
    // checked.
    TCheckPasswordForm form(nullptr, DefaultProfileWriter(m_dir.path()));
    m_dialogs.OnShow([&](QDialog&) {
        form.Edit_Password()->setText(QStringLiteral("other"));
        form.CheckPwd_CancelButton()->click();
    });
    // Cancel keeps the typed password out of the profile and the next dial, and `defaultcfg.ran`
    // stays as written by `putFiles`.
    EXPECT_EQ(form.Execute(m_profile, m_nextDial), TCheckPasswordForm::kResultCancel);
    EXPECT_EQ(m_profile.text(NetConfigRecord::Password), "secret");
    EXPECT_EQ(m_nextDial.password, "secret");
    EXPECT_EQ(m_dir.content("defaultcfg.ran"), bytesOf(m_profile));
}

} // namespace
