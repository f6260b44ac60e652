/*
 * Checks the ini-file readers and writer named after the profile calls, each taking the file path
 * as its last argument. Table rows pair a file's content with the expected result. The loops
 * remove or rewrite the single app.ini in a ScratchDir before each row, so rows never see each
 * other's files. Section and key names match without regard to case. A write leaves comments,
 * order and unrelated lines as they were, and a refused write leaves the file untouched.
 */
#include "ScratchDir.h"

#include "platform/core/ProfileIni.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using platform::GetPrivateProfileInt;
using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;

// A scratch folder holding one ini file.
class ProfileIniTest : public ::testing::Test {
protected:
    void SetUp() override { m_path = m_dir.file("app.ini"); }

    void writeFile(const std::string& content)
    {
        // Binary mode keeps \r\n endings and the byte order mark exactly as given.
        std::ofstream(m_path, std::ios::binary) << content;
    }
    std::string readFile() const
    {
        std::ifstream in(m_path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    ScratchDir m_dir{"profileini"};
    std::string m_path;
};

struct StringCase {
    const char* name;
    const char* file; // nullptr: no file at all
    const char* section;
    const char* key;
    std::string expected; // the default is "dflt"
};

// Each section with the name is searched, so a later [A] still answers for "a". Within one section
// the first duplicate key wins. Blanks around a value are trimmed, but a matching pair of quotes
// protects blanks inside it, and a lone quote is kept. An empty value is returned instead of the
// default.
const StringCase kStringCases[] = {
    {"odd case", "[Device]\nAtPort=ttyUSB2\n", "DEVICE", "atport", "ttyUSB2"},
    {"blanks around =", "[a]\n  key \t=   some value  \n", "a", "key", "some value"},
    {"blanks in the header", "[ a ]\nk=v\n", "a", "k", "v"},
    {"no final newline", "[a]\nk=last", "a", "k", "last"},
    {"CRLF", "[a]\r\nk=v\r\nnext=w\r\n", "a", "k", "v"},
    {"first duplicate key wins", "[a]\nk=first\nk=second\n", "a", "k", "first"},
    {"key found in a later duplicate section", "[a]\nx=1\n[b]\nk=b\n[A]\nk=2\n", "a", "k", "2"},
    {"double quotes dropped", "[a]\nk=\" padded \"\n", "a", "k", " padded "},
    {"single quotes dropped", "[a]\nk='v'\n", "a", "k", "v"},
    {"unmatched quote kept", "[a]\nk=\"half\n", "a", "k", "\"half"},
    {"empty value is a value", "[a]\nk=\n", "a", "k", ""},
    {"key of another section", "[a]\nx=1\n[b]\nk=v\n", "a", "k", "dflt"},
    {"commented key", "[a]\n;k=v\n", "a", "k", "dflt"},
    {"line without =", "[a]\nk\n", "a", "k", "dflt"},
    {"UTF-8 byte order mark", "\xEF\xBB\xBF[a]\nk=v\n", "a", "k", "v"},
    {"missing file", nullptr, "a", "k", "dflt"},
};

TEST_F(ProfileIniTest, StringReadsOddFilesAsTheProfileCallsDo)
{
    for (const auto& c : kStringCases) {
        // Removing the file first makes the row without a file really find none.
        fs::remove(m_path);
        if (c.file)
            writeFile(c.file);
        // 256 is large enough that no row here is cut.
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "dflt", 256, m_path), c.expected) << c.name;
    }
}

TEST_F(ProfileIniTest, StringIsCutToTheBufferAtACharacterBoundary)
{
    writeFile("[a]\nk=h\xC3\xA9llo\n");
    struct Row {
        std::size_t bufferSize;
        std::string expected;
    };
    // The buffer size counts a terminator, so n bytes leave room for n - 1. A cut that would split
    // the two-byte character is moved back before it. Size 3 gives only "h", though 2 bytes would
    // fit, and size 4 keeps "h" plus the whole character.
    for (const Row& r : {Row{0, ""}, Row{1, ""}, Row{2, "h"}, Row{3, "h"}, Row{4, "h\xC3\xA9"}, Row{100, "h\xC3\xA9llo"}})
        EXPECT_EQ(GetPrivateProfileString("a", "k", "", r.bufferSize, m_path), r.expected) << r.bufferSize;
}

TEST_F(ProfileIniTest, DefaultLosesTrailingBlanks)
{
    // Trailing blanks of the default are dropped and leading ones kept: " x  " comes back as " x".
    EXPECT_EQ(GetPrivateProfileString("a", "k", " x  ", 64, m_path), " x");
}

struct IntCase {
    const char* value; // nullptr: key missing
    int expected;      // the default is 77
};

// Only the leading number is read ("12abc" gives 12, "abc" gives 0). An empty value gives the
// default just as a missing key does. A 0x prefix reads hex (26), quotes are dropped, "007" gives
// 7, and 4294967295 comes back as -1.
const IntCase kIntCases[] = {
    {"42", 42},      {"-7", -7},        {"+3", 3},       {"12abc", 12},
    {"abc", 0},      {"", 77},          {nullptr, 77},   {"0x1A", 26},
    {"\"5\"", 5},    {"4294967295", -1}, {"007", 7},
};

TEST_F(ProfileIniTest, IntReadsTheLeadingNumber)
{
    for (const auto& c : kIntCases) {
        // The value is written with blanks around = and looked up as "A" and "K", so trimming and
        // case matching are exercised as well.
        writeFile(c.value ? std::string("[a]\nk = ") + c.value + "\n" : "[a]\n");
        EXPECT_EQ(GetPrivateProfileInt("A", "K", 77, m_path), c.expected) << (c.value ? c.value : "(missing)");
    }
}

struct WriteCase {
    const char* name;
    const char* before; // nullptr: no file
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

// Replacing rewrites only the key's line as key=value, keeps the file's spelling of names and
// changes the first duplicate. A new key goes right after the last key of its section, before
// comments and blank lines. A new section follows an added newline and a blank line, and added
// lines copy the file's CRLF endings.
const WriteCase kWriteCases[] = {
    {"replace keeps comments and order", "; top\n[a]\n; note\nk = old\nother=1\n", "a", "k", "new",
     "; top\n[a]\n; note\nk=new\nother=1\n"},
    {"odd case keeps the file's spelling", "[Dial]\nUserName=x\n", "dial", "USERNAME", "y", "[Dial]\nUserName=y\n"},
    {"first duplicate is the one replaced", "[a]\nk=1\nk=2\n", "a", "k", "3", "[a]\nk=3\nk=2\n"},
    {"new key goes after the section's last key", "[a]\nx=1\n; about b\n\n[b]\ny=2\n", "a", "k", "v",
     "[a]\nx=1\nk=v\n; about b\n\n[b]\ny=2\n"},
    {"new section after a missing final newline", "[a]\nx=1", "b", "k", "v", "[a]\nx=1\n\n[b]\nk=v\n"},
    {"CRLF kept for added lines", "[a]\r\nx=1\r\n", "a", "k", "v", "[a]\r\nx=1\r\nk=v\r\n"},
    {"missing file is created", nullptr, "a", "k", "v", "[a]\nk=v\n"},
};

TEST_F(ProfileIniTest, WriteChangesOnlyItsKey)
{
    for (const auto& c : kWriteCases) {
        fs::remove(m_path);
        if (c.before)
            writeFile(c.before);
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, m_path)) << c.name;
        EXPECT_EQ(readFile(), c.after) << c.name;
        // Reading back confirms the reader now sees the written value.
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "", 64, m_path), c.value) << c.name;
    }
}

TEST_F(ProfileIniTest, WriteOfTheValueAlreadyThereLeavesTheFileAlone)
{
    writeFile("[CONFIG]\r\nUseUpdate=0\r\nUpdateNow=0\r\n");
    // An atomic rewrite would put a new file in its place.
    const auto inode = [this] {
        struct stat status {};
        EXPECT_EQ(::stat(m_path.c_str(), &status), 0);
        return status.st_ino;
    };
    const auto before = inode();
    EXPECT_TRUE(WritePrivateProfileString("CONFIG", "UseUpdate", "0", m_path));
    EXPECT_EQ(inode(), before);
    // Names in another case still match, so this write also changes nothing.
    EXPECT_TRUE(WritePrivateProfileString("config", "updatenow", "0", m_path));
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(readFile(), "[CONFIG]\r\nUseUpdate=0\r\nUpdateNow=0\r\n");

    EXPECT_TRUE(WritePrivateProfileString("CONFIG", "UseUpdate", "1", m_path));
    EXPECT_EQ(GetPrivateProfileString("CONFIG", "UseUpdate", "", 8, m_path), "1");
}

TEST_F(ProfileIniTest, WriteRefusesWhatWouldCorruptTheFile)
{
    const std::string before = "[a]\nk=1\n";
    struct Row {
        const char* section;
        const char* key;
        const char* value;
    };
    // A newline in the value or key, a ] in the section, a = in the key, or an empty section or
    // key must all be refused. Each of these would add or misplace lines in the file.
    for (const Row& r : {Row{"a", "k", "1\n[evil]\nx=2"}, Row{"a", "k\nx", "2"}, Row{"a]", "k", "2"},
                         Row{"a", "k=x", "2"}, Row{"", "k", "2"}, Row{"a", "", "2"}}) {
        writeFile(before);
        EXPECT_FALSE(WritePrivateProfileString(r.section, r.key, r.value, m_path)) << r.section << "/" << r.key;
        EXPECT_EQ(readFile(), before);
    }
}

TEST_F(ProfileIniTest, WriteToAMissingFolderFailsAndLeavesNothing)
{
    const std::string path = (m_dir / "absent" / "x.ini").string();
    EXPECT_FALSE(WritePrivateProfileString("a", "k", "v", path));
    // The missing folder is not created along the way.
    EXPECT_FALSE(fs::exists(m_dir / "absent"));
}

} // namespace
