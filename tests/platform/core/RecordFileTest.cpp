/*
 * Checks the record-file helpers: little-endian integers at byte offsets, bounded zero-terminated
 * text fields, size-limited file reads, and atomic file replacement. The integer and text checks
 * run over tables of cases. SCOPED_TRACE tags each case, so a failure names its row. The file
 * tests work inside a ScratchDir and compare its listing afterwards, so any file left behind fails
 * them. The atomic-write tests cover keeping the old mode, removing leftover temporaries while
 * sparing a locked one, failing on a missing parent or an occupied target, and a write cut short
 * by a file-size limit.
 */
#include "ScratchDir.h"

#include "platform/core/RecordFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using platform::Bytes;

namespace {

// Copies the characters of s into a byte vector, so expected contents can be compared with Bytes
// results.
Bytes bytesOf(std::string_view s)
{
    return Bytes(s.begin(), s.end());
}

// Reads in binary mode up to the end of the stream, so every byte comes back as stored.
std::string contentOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One row of the integer table: a writer and reader for one width, where to write, what to write,
// and what the 8-byte buffer and the read should give.
struct IntegerCase {
    const char* name;
    void (*write)(platform::MutableByteView, std::size_t, std::uint32_t);
    std::uint32_t (*read)(platform::ByteView, std::size_t);
    std::size_t offset;
    std::uint32_t value;
    Bytes expected; // the whole 8-byte buffer after the write
    // What read returns from the expected buffer at the same offset; it is 0 for the two
    // out-of-range rows.
    std::uint32_t readBack;
};

// The lambdas widen the narrower readers to uint32_t, so every row shares one signature. Worked
// example: u32 0xDEADBEEF at offset 4 lands as EF BE AD DE in bytes 4 to 7, lowest byte first.
// Offset 5 would need bytes 5 to 8 of an 8-byte buffer, and SIZE_MAX plus the width overflows, so
// those rows expect an untouched buffer and a read of 0.
const IntegerCase kIntegerCases[] = {
    {"u8", [](auto b, auto o, auto v) { platform::writeU8(b, o, static_cast<std::uint8_t>(v)); },
     [](auto b, auto o) -> std::uint32_t { return platform::readU8(b, o); }, 3, 0xAB,
     {0, 0, 0, 0xAB, 0, 0, 0, 0}, 0xAB},
    {"u16", [](auto b, auto o, auto v) { platform::writeU16Le(b, o, static_cast<std::uint16_t>(v)); },
     [](auto b, auto o) -> std::uint32_t { return platform::readU16Le(b, o); }, 1, 0x1234,
     {0, 0x34, 0x12, 0, 0, 0, 0, 0}, 0x1234},
    {"u32", [](auto b, auto o, auto v) { platform::writeU32Le(b, o, v); },
     [](auto b, auto o) { return platform::readU32Le(b, o); }, 4, 0xDEADBEEF,
     {0, 0, 0, 0, 0xEF, 0xBE, 0xAD, 0xDE}, 0xDEADBEEF},
    {"u32 past the end is not written",
     [](auto b, auto o, auto v) { platform::writeU32Le(b, o, v); },
     [](auto b, auto o) { return platform::readU32Le(b, o); }, 5, 0xFFFFFFFF, Bytes(8, 0), 0},
    {"u16 at a huge offset", [](auto b, auto o, auto v) { platform::writeU16Le(b, o, static_cast<std::uint16_t>(v)); },
     [](auto b, auto o) -> std::uint32_t { return platform::readU16Le(b, o); }, SIZE_MAX, 0xFFFF,
     Bytes(8, 0), 0},
};

TEST(RecordFileTest, IntegersAreLittleEndianAtTheirOffset)
{
    for (const auto& c : kIntegerCases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a fresh zeroed buffer, so a stray write outside the expected bytes
        // shows as a mismatch.
        Bytes buffer(8, 0);
        c.write(buffer, c.offset, c.value);
        EXPECT_EQ(buffer, c.expected);
        // The read uses the expected buffer, not the written one, so the reader is checked on its
        // own even if the writer went wrong.
        EXPECT_EQ(c.read(c.expected, c.offset), c.readBack);
    }
}

// One text-field row: field width, input text, the exact field bytes expected, and whether
// writeText reports the whole text as stored.
struct TextCase {
    const char* name;
    std::size_t width;
    std::string text;
    Bytes expected;
    bool complete;
};

// In every row the field's last byte ends as zero. For example, width 4 with abcdef keeps abc and
// returns false. A multi-byte UTF-8 sequence that cannot fit before the terminator is dropped
// whole: in the two-byte row only ab fits. An embedded zero ends the copy and counts as
// incomplete.
const TextCase kTextCases[] = {
    {"fits", 6, "abc", {'a', 'b', 'c', 0, 0, 0}, true},
    {"exactly width minus one", 4, "abc", {'a', 'b', 'c', 0}, true},
    {"cut to leave the terminator", 4, "abcdef", {'a', 'b', 'c', 0}, false},
    {"two-byte character not split", 4, "ab\xC3\xA9", {'a', 'b', 0, 0}, false},
    {"three-byte character not split", 5, "a\xE2\x82\xAC" "b", {'a', 0xE2, 0x82, 0xAC, 0}, false},
    {"four-byte character not split", 4, "\xF0\x9F\x98\x80", {0, 0, 0, 0}, false},
    {"stops at an embedded zero", 6, std::string("ab\0cd", 5), {'a', 'b', 0, 0, 0, 0}, false},
    {"one-byte field holds only the terminator", 1, "a", {0}, false},
};

TEST(RecordFileTest, WriteTextIsBoundedZeroFilledAndKeepsCharactersWhole)
{
    for (const auto& c : kTextCases) {
        SCOPED_TRACE(c.name);
        // Filling with 0xEE exposes any byte writeText leaves unwritten, since every expected row
        // is zero-filled after the text.
        Bytes field(c.width, 0xEE);
        EXPECT_EQ(platform::writeText(field, c.text), c.complete);
        EXPECT_EQ(field, c.expected);
    }
}

// A field with no zero gives all but its last byte (abcd gives abc), and an empty field gives an
// empty string.
TEST(RecordFileTest, ReadTextStopsAtTheTerminatorOrBeforeTheLastByte)
{
    const struct {
        const char* name;
        Bytes field;
        std::string expected;
    } cases[] = {
        {"terminated", {'a', 'b', 0, 'x'}, "ab"},
        {"no terminator (damaged)", {'a', 'b', 'c', 'd'}, "abc"},
        {"empty field", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::readText(c.field), c.expected);
    }
}

TEST(RecordFileTest, ReadingStopsAtTheFileEndOrTheLimit)
{
    // readFileHead returns at most the limit, or a shorter file whole. readWholeFile gives nullopt
    // when the file is longer than the limit: 8 bytes against a limit of 7. Missing paths and
    // directories give nullopt, not empty bytes.
    ScratchDir folder{"recordfile"};
    folder.put("short", "abc");
    folder.put("long", "abcdefgh");
    fs::create_directory(folder / "folder");

    EXPECT_EQ(platform::readFileHead(folder / "short", 8), bytesOf("abc"));
    EXPECT_EQ(platform::readFileHead(folder / "long", 4), bytesOf("abcd"));
    EXPECT_EQ(platform::readWholeFile(folder / "long", 8), bytesOf("abcdefgh"));
    EXPECT_EQ(platform::readWholeFile(folder / "long", 7), std::nullopt);
    EXPECT_EQ(platform::readFileHead(folder / "missing", 8), std::nullopt);
    EXPECT_EQ(platform::readFileHead(folder / "folder", 8), std::nullopt);
}

TEST(RecordFileTest, AtomicWriteReplacesTheFileAndLeavesNothingElse)
{
    ScratchDir folder{"recordfile"};
    // The 0640 mode set just below must survive the replacement; the permissions check expects
    // owner read-write plus group read.
    folder.put("settings", "old content");
    ::chmod((folder / "settings").c_str(), 0640);

    ASSERT_TRUE(platform::writeFileAtomically(folder / "settings", bytesOf("new")));

    EXPECT_EQ(contentOf(folder / "settings"), "new");
    // Only the target may remain, so no temporary file is left beside it after the replace.
    EXPECT_EQ(folder.names(), std::set<std::string>{"settings"});
    EXPECT_EQ(fs::status(folder / "settings").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(RecordFileTest, AtomicWriteRemovesWhatWritesCutShortLeftButNotAWriteInProgress)
{
    // The test expects an unlocked dot-prefixed temporary of this target to be removed and the
    // flock-held one kept. The file for another target and the .bak file must also stay.
    ScratchDir folder{"recordfile"};
    folder.put(".settings.Ab12Cd", "killed before the rename");
    folder.put(".settings.Ef34Gh", "being written");
    folder.put(".other.Ij56Kl", "another file's");
    folder.put(".settings.bak", "not ours");
    // An exclusive flock on a read-only descriptor marks this temporary as in use; the lock is
    // held until after writeFileAtomically returns.
    const int inProgress = ::open((folder / ".settings.Ef34Gh").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(inProgress, LOCK_EX), 0);

    ASSERT_TRUE(platform::writeFileAtomically(folder / "settings", bytesOf("new")));
    ::close(inProgress);

    EXPECT_EQ(folder.names(), (std::set<std::string>{".other.Ij56Kl", ".settings.Ef34Gh", ".settings.bak", "settings"}));
}

// With no old file whose mode could be kept, the new file is expected to be owner read-write only.
TEST(RecordFileTest, AtomicWriteOfANewFileIsPrivateToItsOwner)
{
    ScratchDir folder{"recordfile"};
    ASSERT_TRUE(platform::writeFileAtomically(folder / "fresh", bytesOf("x")));
    EXPECT_EQ(fs::status(folder / "fresh").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(RecordFileTest, FailedAtomicWriteLeavesTheFolderAsItWas)
{
    ScratchDir folder{"recordfile"};
    fs::create_directories(folder / "occupied" / "child");

    // The parent folder does not exist, so the write must fail without creating anything.
    EXPECT_FALSE(platform::writeFileAtomically(folder / "missing" / "settings", bytesOf("x")));
    // The target is a non-empty directory, so the replace cannot succeed; the listing check
    // confirms no temporary stays behind.
    EXPECT_FALSE(platform::writeFileAtomically(folder / "occupied", bytesOf("x")));
    EXPECT_EQ(folder.names(), std::set<std::string>{"occupied"});
}

// A file-size limit makes write() fail part-way, as on a full disk.
TEST(RecordFileTest, WriteFailingHalfWayKeepsTheOldFile)
{
    ScratchDir folder{"recordfile"};
    folder.put("settings", "old content");
    // With SIGXFSZ ignored, going over RLIMIT_FSIZE makes write() return an error instead of
    // killing the test process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous {};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit tight = previous;
    // A 16-byte soft limit lets the 4096-byte write start but not finish.
    tight.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &tight);

    const bool written = platform::writeFileAtomically(folder / "settings", Bytes(4096, 'n'));

    ::setrlimit(RLIMIT_FSIZE, &previous);
    // The limit and handler are restored before any check, so later tests run without the tight
    // limit.
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(contentOf(folder / "settings"), "old content");
    EXPECT_EQ(folder.names(), std::set<std::string>{"settings"});
}

} // namespace
