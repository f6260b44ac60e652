// The program entry's own decisions: a second copy, and which modem to use.
#include "app/AppStartup.h"
#include "app/DeviceChoice.h"
#include "platform/core/ProfileIni.h"
#include "ui_common/ScriptedDialogService.h"
#include "ui_common/TResStringManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The process id in the name gives test processes running at the same time separate locks.
std::string TestMutexName()
{
    return "modemdesk-test-" + std::to_string(QCoreApplication::applicationPid());
}

// This test holds the lock first, so AppStartup finds itself a second copy. It should show one
// box, with caption from string 1185 and text from string 9, and end with 0.
TEST(AppStartupTest, SecondCopyShowsTheRunningTextAndEndsWithZero)
{
    TResStringManager texts(StringTable{{1185, QStringLiteral("ModemDesk")}, {9, QStringLiteral("Already running")}});
    SetResStringManager(&texts);
    ScriptedDialogService dialogs;
    platform::SingleInstanceLock first(TestMutexName());
    ASSERT_TRUE(first.tryAcquire());

    AppStartup second(TestMutexName());
    EXPECT_EQ(second.Run(), 0);

    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].caption, "ModemDesk");
    EXPECT_EQ(dialogs.Shown()[0].text, "Already running");
    // The first copy keeps its lock.
    EXPECT_TRUE(first.tryAcquire());
    // The global manager is cleared because the table it points at ends with this test.
    SetResStringManager(nullptr);
}

// Nothing holds the lock yet, so the first copy is not refused and no box is shown, even with an
// empty caption and text.
TEST(AppStartupTest, FirstCopyIsNotRefused)
{
    ScriptedDialogService dialogs;
    platform::SingleInstanceLock lock(TestMutexName());
    EXPECT_FALSE(AppStartup::RefuseSecondInstance(lock, QString(), QString()));
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST(AppStartupTest, ALockFileThatCannotBeUsedIsSaidAndEndsWithOne)
{
    TResStringManager texts(StringTable{{9, QStringLiteral("Already running")}, {9200, QStringLiteral("No lock: ")}});
    SetResStringManager(&texts);
    ScriptedDialogService dialogs;
    const std::string name = TestMutexName() + "-unusable";
    const std::string lockPath = platform::SingleInstanceLock(name).lockFilePath();
    // A directory at the lock file's path keeps the lock file from being made. Run then ends with
    // 1, and its one message starts with string 9200 followed by that path.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(lockPath)));

    AppStartup startup(name);
    EXPECT_EQ(startup.Run(), 1);

    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_TRUE(dialogs.Shown()[0].text.startsWith(QStringLiteral("No lock: ") + QString::fromStdString(lockPath)));
    QDir().rmdir(QString::fromStdString(lockPath));
    SetResStringManager(nullptr);
}

TEST(AppStartupTest, WithoutALanguagePackItSaysWhyAndEndsWithOne)
{
    // The empty temporary folder holds no language files, so the message checked below cannot come
    // from the string table.
    QTemporaryDir empty;
    TResStringManager noTexts(empty.filePath(QStringLiteral("language")));
    SetResStringManager(&noTexts);
    ScriptedDialogService dialogs;

    AppStartup startup(TestMutexName() + "-no-texts");
    EXPECT_EQ(startup.Run(), 1);

    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_TRUE(dialogs.Shown()[0].text.contains(QStringLiteral("No language pack"))) << dialogs.Shown()[0].text.toStdString();
    SetResStringManager(nullptr);
}

// One device case. A null environment means the variable is unset, and an empty iniLine means
// app.ini gets no AtPort key.
struct DeviceCase {
    const char* name;
    const char* environment;
    const char* iniLine;
    const char* expected;
};

// Lets gtest print a failing case by its name.
void PrintTo(const DeviceCase& c, std::ostream* out)
{
    *out << c.name;
}

class DeviceChoiceTest : public testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceChoiceTest, EnvironmentThenIniThenAuto)
{
    const DeviceCase& row = GetParam();
    QTemporaryDir folder;
    const std::string ini = folder.filePath(QStringLiteral("app.ini")).toStdString();
    // An empty iniLine leaves the file unwritten, so ChooseDevice finds no AtPort key.
    if (*row.iniLine)
        platform::WritePrivateProfileString("device", "AtPort", row.iniLine, ini);
    EXPECT_EQ(ChooseDevice(row.environment, ini), row.expected);
}

// A set environment wins over app.ini; an empty environment string falls through to app.ini as if
// unset; nothing set gives "auto". The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Sources, DeviceChoiceTest,
    testing::Values(DeviceCase{"environment_wins", "sim:pin-locked", "/dev/ttyUSB2", "sim:pin-locked"},
                    DeviceCase{"empty_environment", "", "/dev/ttyUSB2", "/dev/ttyUSB2"},
                    DeviceCase{"ini_sim", nullptr, "sim", "sim"},
                    DeviceCase{"nothing_set", nullptr, "", "auto"}),
    [](const auto& test) { return std::string(test.param.name); });

// Text after "sim:" is the scenario; "sim" alone and "sim:" with nothing after it both give
// "ready".
TEST(DeviceChoiceTest, SimScenario)
{
    EXPECT_EQ(SimScenarioOf("sim"), "ready");
    EXPECT_EQ(SimScenarioOf("sim:"), "ready");
    EXPECT_EQ(SimScenarioOf("sim:puk-locked"), "puk-locked");
}

} // namespace
