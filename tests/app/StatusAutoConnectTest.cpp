/*
 * Tests the rule that starts a data connection from two keys in the app ini file. A connection
 * starts only when both keys read 1, and a connection that really begins clears the first-connect
 * key so it does not happen again. The rule is driven directly through RunAutomaticConnection and
 * AutomaticConnection::Run, and through the status panel via registration notices and signal poll
 * ticks. Each test gets a fresh temporary directory, and the fake window's appIni path points into
 * it.
 */
#include "StatusBarRig.h"

#include "app/status/AutoConnectRule.h"
#include "platform/core/ProfileIni.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

// These section names must match the sections that editInPlace writes by hand further down.
const char* kAuto = "automatically connect to the internet";
const char* kFirst = "first connect to the internet";

class StatusAutoConnectTest : public ::testing::Test, protected StatusBarRig {
protected:
    // A fatal assert here ends the test before any ini path is used that points nowhere.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        window.appIni = dir.filePath("app.ini").toStdString();
    }
    void WriteIni(const char* automatic, const char* first)
    {
        platform::WritePrivateProfileString(kAuto, "yes", automatic, window.appIni);
        platform::WritePrivateProfileString(kFirst, "yes", first, window.appIni);
    }
    static RegistrationNotice Notice(const char* domain)
    {
        RegistrationNotice notice;
        notice.operatorName = QStringLiteral("Operator");
        notice.serviceDomain = QString::fromLatin1(domain);
        return notice;
    }

    QTemporaryDir dir;
};

// Only the row with both keys at 1 connects; an empty first key counts as not 1. The second call
// in each row must be false: either the first key was just cleared, or nothing changed. A path in
// a missing directory gives false, not an error.
TEST_F(StatusAutoConnectTest, BothKeysSetConnectOnceAndClearTheFirstKey)
{
    // Starting always succeeds here, so only the keys decide the outcome.
    const auto starts = [] { return true; };
    const struct {
        const char* automatic;
        const char* first;
        bool connects;
    } rows[] = {{"1", "1", true}, {"0", "1", false}, {"1", "0", false}, {"1", "", false}};
    for (const auto& row : rows) {
        WriteIni(row.automatic, row.first);
        EXPECT_EQ(RunAutomaticConnection(window.appIni, starts), row.connects) << row.automatic << row.first;
        EXPECT_FALSE(RunAutomaticConnection(window.appIni, starts));
    }
    EXPECT_FALSE(RunAutomaticConnection(dir.filePath("missing/app.ini").toStdString(), starts));
}

TEST_F(StatusAutoConnectTest, ConnectionThatDoesNotBeginKeepsTheFirstKey)
{
    WriteIni("1", "1");
    window.connectionStarts = false;
    panel.OnZdonNotify(Notice("PS_ONLY"));
    // The two reads use different defaults, 0 here and 1 below. A missing key therefore fails both
    // checks, and each check needs the stored value.
    EXPECT_EQ(platform::GetPrivateProfileInt(kFirst, "yes", 0, window.appIni), 1);

    window.connectionStarts = true;
    panel.OnZdonNotify(Notice("CS_PS"));
    EXPECT_EQ(window.connectionsStarted, 1);
    EXPECT_EQ(platform::GetPrivateProfileInt(kFirst, "yes", 1, window.appIni), 0);
}

// A circuit-only notice neither connects nor clears the key; it only shows "C". The later packet
// notices and the poll together start exactly one connection. After the key is set back to 1, the
// next poll connects again.
TEST_F(StatusAutoConnectTest, PacketServiceReportsConnectOncePerCardStart)
{
    WriteIni("1", "1");
    panel.OnZdonNotify(Notice("CS_ONLY"));
    EXPECT_EQ(window.connectionsStarted, 0);
    EXPECT_EQ(panel.DomainText(), QString("C"));

    panel.OnZdonNotify(Notice("PS_ONLY"));
    panel.OnZdonNotify(Notice("CS_PS"));
    engine.domain = 1;
    PollSignal();
    EXPECT_EQ(window.connectionsStarted, 1);

    // The card was removed and came back: the key is 1 again.
    platform::WritePrivateProfileString(kFirst, "yes", "1", window.appIni);
    PollSignal();
    EXPECT_EQ(window.connectionsStarted, 2);
}

// A Run that said no is repeated without the file changing and must stay no. The same object must
// notice each kind of change, then connect once and say no afterwards.
TEST_F(StatusAutoConnectTest, KeysThatSaidNoAreReadAgainOnceTheFileChanges)
{
    const auto starts = [] { return true; };
    const auto rewrite = [](const std::string& path) {
        platform::WritePrivateProfileString(kAuto, "yes", "1", path);
        platform::WritePrivateProfileString(kFirst, "yes", "1", path);
    };
    const auto editInPlace = [](const std::string& path) {
        QFile file(QString::fromStdString(path));
        // A fatal assert inside the lambda returns only from the lambda; the row's checks still
        // run.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // ReadWrite opens without truncating, so this overwrites the existing file in place
        // instead of replacing it.
        file.write("[automatically connect to the internet]\nyes=1\n[first connect to the internet]\nyes=1\n");
    };
    const struct {
        const char* name;
        bool fileBefore;
        std::function<void(const std::string&)> change;
    } rows[] = {
        {"created", false, rewrite},
        {"rewritten", true, rewrite},
        {"edited in place", true, editInPlace},
    };
    for (const auto& row : rows) {
        const std::string path = dir.filePath(QString::fromLatin1(row.name) + QStringLiteral(".ini")).toStdString();
        // The "created" row has no file at all for its first two Runs.
        if (row.fileBefore)
            platform::WritePrivateProfileString(kAuto, "yes", "0", path);
        AutomaticConnection connection;
        EXPECT_FALSE(connection.Run(path, starts)) << row.name;
        EXPECT_FALSE(connection.Run(path, starts)) << row.name;
        row.change(path);
        EXPECT_TRUE(connection.Run(path, starts)) << row.name;
        EXPECT_FALSE(connection.Run(path, starts)) << row.name;
    }
}

// With only circuit service reported, both the poll and the notice leave the key at 1.
TEST_F(StatusAutoConnectTest, CircuitSwitchedOnlyNeverConnects)
{
    WriteIni("1", "1");
    engine.domain = 0;
    PollSignal();
    panel.OnZdonNotify(Notice("CS_ONLY"));
    EXPECT_EQ(window.connectionsStarted, 0);
    EXPECT_EQ(platform::GetPrivateProfileInt(kFirst, "yes", 0, window.appIni), 1);
}

} // namespace
