/*
 * Tests `FindFirstMatch`, which returns the path of the first regular file in a folder whose name
 * matches a wildcard pattern, or an empty string. The fixture creates a `help` folder holding a
 * subfolder named `guide.html` and three empty files. The cases cover name order with case
 * ignored, a trailing slash on the folder, folders never matching, and missing or empty inputs.
 */
#include "ui_common/FindFirstMatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct MatchCase {
    const char* name;
    const char* folderSuffix; // appended to the fixture folder; nullptr: an empty folder argument
    const char* pattern;
    const char* expectedName; // relative to the folder as given; "" for no match
};

void PrintTo(const MatchCase& c, std::ostream* out)
{
    *out << c.name;
}

class FindFirstMatchTest : public testing::TestWithParam<MatchCase> {
protected:
    void SetUp() override
    {
        // Creates `guide.html` as a folder, so `FoldersNeverMatch` can show that a matching folder
        // name is skipped.
        QDir().mkpath(m_root.filePath("help/guide.html"));
        for (const char* name : {"help/b.html", "help/a.HTML", "help/notes.txt"}) {
            QFile file(m_root.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    QTemporaryDir m_root;
};

TEST_P(FindFirstMatchTest, FindsTheFirstRegularFile)
{
    const MatchCase& c = GetParam();
    const QString folder = c.folderSuffix ? m_root.path() + "/" + c.folderSuffix : QString();
    // Expected path is the folder as given plus '/' unless it already ends with one, so "help/"
    // yields "help/notes.txt" without a doubled slash.
    const QString expected = *c.expectedName ? folder + (folder.endsWith('/') ? "" : "/") + c.expectedName : QString();
    EXPECT_EQ(FindFirstMatch(folder, QString::fromLatin1(c.pattern)), expected);
}

// `a.HTML` wins over `b.html` because names are ordered and matched with case ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindFirstMatchTest,
    testing::Values(MatchCase{"FirstInNameOrderCaseIgnored", "help", "*.html", "a.HTML"},
                    MatchCase{"FolderWithTrailingSlash", "help/", "*.txt", "notes.txt"},
                    MatchCase{"FoldersNeverMatch", "help", "guide*", ""},
                    MatchCase{"NothingMatches", "help", "*.chm", ""},
                    MatchCase{"MissingFolder", "nowhere", "*", ""},
                    MatchCase{"EmptyPattern", "help", "", ""},
                    MatchCase{"EmptyFolder", nullptr, "*.html", ""}),
    [](const testing::TestParamInfo<MatchCase>& test) { return std::string(test.param.name); });

} // namespace
