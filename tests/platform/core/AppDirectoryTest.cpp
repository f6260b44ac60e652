/*
 * Checks three helpers for the app's folders inside a per-process folder under the system temp
 * folder, created in the constructor and removed in the destructor. installedDefaults finds the
 * shared defaults folder from an executable's folder. seedUserDir fills a user folder from those
 * defaults, and userDataDir follows XDG_DATA_HOME. write creates parent folders before writing a
 * whole file, and read returns a whole file as a string.
 */
#include "platform/core/AppDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class AppDirectoryTest : public testing::Test {
protected:
    // The process id in the folder name keeps test processes running side by side from sharing a
    // folder.
    AppDirectoryTest() : m_root(fs::temp_directory_path() / ("appdir-" + std::to_string(::getpid())))
    {
        fs::create_directories(m_root);
    }
    ~AppDirectoryTest() override { fs::remove_all(m_root); }

    static void write(const fs::path& file, const std::string& text)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    static std::string read(const fs::path& file)
    {
        std::ostringstream text;
        text << std::ifstream(file).rdbuf();
        return text.str();
    }

    fs::path m_root;
};

TEST_F(AppDirectoryTest, InstalledLayoutIsKnownByItsSharedDefaults)
{
    write(m_root / "usr/share/modemdesk/language/english.lng", "1=x\n");
    fs::create_directories(m_root / "usr/bin");
    // A bin folder whose sibling share/modemdesk holds the language file counts as an installed
    // layout.
    EXPECT_EQ(platform::installedDefaults(m_root / "usr/bin"), m_root / "usr/share/modemdesk");

    // A build's appdir keeps its files beside the executable.
    write(m_root / "build/appdir/language/english.lng", "1=x\n");
    // A folder holding language/ itself is a build layout and gives an empty path. Once usr/bin
    // gets its own language folder it counts as one too, even with the shared folder present.
    EXPECT_EQ(platform::installedDefaults(m_root / "build/appdir"), fs::path());
    write(m_root / "usr/bin/language/english.lng", "1=x\n");
    EXPECT_EQ(platform::installedDefaults(m_root / "usr/bin"), fs::path());
}

TEST_F(AppDirectoryTest, SeedingCopiesWhatIsMissingLinksReadOnlyFoldersAndNeverOverwrites)
{
    const fs::path defaults = m_root / "share/modemdesk";
    write(defaults / "allconfig.ran", "default all");
    write(defaults / "config.ran", "default config");
    write(defaults / "language/english.lng", "1=x\n");
    const fs::path user = m_root / "data/modemdesk";
    write(user / "config.ran", "the user's");

    std::string error;
    // The first seeding copies allconfig.ran and keeps the user's own config.ran. It links the
    // language folder instead of copying it, and reads through the link still work.
    ASSERT_TRUE(platform::seedUserDir(defaults, user, error)) << error;
    EXPECT_EQ(read(user / "allconfig.ran"), "default all");
    EXPECT_EQ(read(user / "config.ran"), "the user's");
    EXPECT_TRUE(fs::is_symlink(user / "language"));
    EXPECT_EQ(read(user / "language/english.lng"), "1=x\n");

    // A later start keeps what the user changed meanwhile.
    write(user / "allconfig.ran", "changed by the user");
    ASSERT_TRUE(platform::seedUserDir(defaults, user, error)) << error;
    EXPECT_EQ(read(user / "allconfig.ran"), "changed by the user");
    // The defaults themselves are never written to.
    EXPECT_EQ(read(defaults / "config.ran"), "default config");
}

TEST_F(AppDirectoryTest, UserDataFollowsXdgDataHome)
{
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", (m_root / "xdg").c_str(), 1);
    EXPECT_EQ(platform::userDataDir(), m_root / "xdg/modemdesk");
    ::setenv("XDG_DATA_HOME", "relative/path", 1);  // not absolute: ignored, as XDG says
    EXPECT_EQ(platform::userDataDir().filename(), "modemdesk");
    EXPECT_NE(platform::userDataDir(), fs::path("relative/path/modemdesk"));
    // Restoring the previous value lets later tests see the environment they started with.
    if (previous)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

} // namespace
