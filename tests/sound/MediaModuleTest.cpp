/*
 * Checks that Qt Multimedia is loaded into the process only when a sound output first opens a
 * file, not when the output is made or given an end handler, and that opening a missing file gives
 * SoundOpen::FileUnusable.
 */
#include "sound/MediaModule.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <link.h>

namespace {

// Walks every shared object loaded in the process with dl_iterate_phdr and reports whether any of
// their names contains "libQt6Multimedia".
bool QtMultimediaLoaded()
{
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* library, std::size_t, void* data) {
            if (std::strstr(library->dlpi_name, "libQt6Multimedia"))
                *static_cast<bool*>(data) = true;
            // Returning 0 lets the walk go on over the remaining objects.
            return 0;
        },
        &found);
    return found;
}

// Run in a process of its own, so no other test has loaded the module before.
TEST(MediaModuleDeathTest, QtMultimediaComesWithTheFirstSoundNotBefore)
{
    // The "threadsafe" style runs the death test in a freshly started copy of the test program, so
    // the library check sees only what this test loads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit codes: 3 means the empty wave file could not be made, 1 means the library was loaded
    // too early, 2 means it was still missing or MediaModule() was false after Open, and 0 is the
    // pass.
    EXPECT_EXIT(
        {
            QTemporaryDir dir;
            const QString wave = dir.filePath(QStringLiteral("ring.wav"));
            QFile file(wave);
            if (!file.open(QIODevice::WriteOnly))
                std::exit(3);
            file.close();
            std::unique_ptr<SoundOutput> output = MakeMediaSoundOutput();
            output->SetEndHandler([](SoundEnd) {});
            if (QtMultimediaLoaded())
                std::exit(1);
            output->Open(wave);
            std::exit(QtMultimediaLoaded() && MediaModule() ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(MediaModuleTest, ABrokenFileIsReportedAsSuch)
{
    EXPECT_EQ(MakeMediaSoundOutput()->Open(QStringLiteral("/nonexistent/ring.wav")), SoundOpen::FileUnusable);
}

} // namespace
