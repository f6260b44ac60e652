/*
 * Checks SingleInstanceLock, a named lock whose file lies in $XDG_RUNTIME_DIR. The fixture points
 * that variable at a temporary folder and afterwards restores or unsets it, so these tests see
 * only their own lock files. Two locks of the same name in one process exclude each other, and a
 * released name can be taken again by another lock. The lock file path stays in the runtime folder
 * whatever the name.
 */
#include "platform/SingleInstance.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using platform::SingleInstanceLock;

// Points $XDG_RUNTIME_DIR at a scratch folder for the test's lifetime.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_runtime.isValid());
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // m_hadRuntime tells an unset variable from one set to an empty string, so TearDown unsets
        // it instead of leaving it empty.
        m_oldRuntime = old ? old : "";
        m_hadRuntime = old != nullptr;
        ::setenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit().constData(), 1);
    }
    void TearDown() override
    {
        if (m_hadRuntime)
            ::setenv("XDG_RUNTIME_DIR", m_oldRuntime.c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }

    QTemporaryDir m_runtime;
    std::string m_oldRuntime;
    bool m_hadRuntime = false;
};

TEST_F(SingleInstanceTest, ASecondLockOfTheSameNameFailsUntilTheFirstIsReleased)
{
    SingleInstanceLock first("ModemDesk_Mutex");
    SingleInstanceLock second("ModemDesk_Mutex");
    SingleInstanceLock other("Another_Mutex");

    ASSERT_TRUE(first.tryAcquire());
    EXPECT_FALSE(second.tryAcquire());
    EXPECT_TRUE(other.tryAcquire());

    first.release();
    EXPECT_TRUE(second.tryAcquire());
    // Once second holds the name, first cannot take it back.
    EXPECT_FALSE(first.tryAcquire());
}

TEST_F(SingleInstanceTest, ALockFileThatCannotBeOpenedIsNotTakenForAnotherCopy)
{
    SingleInstanceLock lock("ModemDesk_Mutex");
    // A folder in place of the lock file cannot be opened as a file. This must be reported as
    // Unusable with an error text, not as HeldElsewhere.
    std::filesystem::create_directory(lock.lockFilePath());
    EXPECT_EQ(lock.acquire(), SingleInstanceLock::Outcome::Unusable);
    EXPECT_FALSE(lock.error().empty());

    SingleInstanceLock held("Held_Mutex");
    SingleInstanceLock second("Held_Mutex");
    ASSERT_EQ(held.acquire(), SingleInstanceLock::Outcome::Acquired);
    EXPECT_EQ(second.acquire(), SingleInstanceLock::Outcome::HeldElsewhere);
}

TEST_F(SingleInstanceTest, TheLockFileStaysInTheRuntimeFolderWhateverTheName)
{
    // Names with parent-folder steps, a backslash and a space, or nothing at all must still give a
    // lockable file placed directly in the runtime folder.
    for (const char* name : {"../../etc/evil", "Global\\Modem Desk", "", ".."}) {
        SingleInstanceLock lock(name);
        const std::filesystem::path path(lock.lockFilePath());
        EXPECT_EQ(path.parent_path(), std::filesystem::path(m_runtime.path().toStdString())) << name;
        EXPECT_TRUE(lock.tryAcquire()) << name;
    }
}

} // namespace
