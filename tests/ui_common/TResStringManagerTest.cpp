/*
 * Checks how the string manager built from a language folder picks a pack file, what it returns
 * for a known and an unknown message number, and how it words the reason when a pack cannot be
 * used. Each case builds its folder under a fresh temporary directory, constructs the manager on
 * that path, and then queries it. The last test installs a manager built from an in-memory table
 * as the process-wide look-up and removes it again before the test ends.
 */
#include "ui_common/TResStringManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// ASSERT_TRUE in a void helper returns only from this helper on failure, so the calling test goes
// on. The QFile is closed when it leaves scope, so the content is on disk before the manager reads
// the folder.
void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// One folder layout. prepare builds it at a path that does not exist yet, and an empty
// expectedText1 means message 1 should come back as an empty string.
struct FolderCase {
    const char* name;
    std::function<void(const QString& folder)> prepare;
    const char* expectedText1; // the text of message 1
};

// Lets gtest print a failing parameter by its case name rather than as raw bytes.
void PrintTo(const FolderCase& c, std::ostream* out)
{
    *out << c.name;
}

class LanguageFolderTest : public testing::TestWithParam<FolderCase> {};

TEST_P(LanguageFolderTest, LoadsTheFirstPackOrGivesEmptyTexts)
{
    // Everything prepare writes goes under this directory and is removed with it when the test
    // ends. The language folder is only a child path, so MissingFolder can leave it absent.
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("language"));
    GetParam().prepare(folder);

    const TResStringManager manager(folder);
    EXPECT_EQ(manager.GetString(MsgId{1}).toStdString(), GetParam().expectedText1);
    // No pack in these cases holds this number, so every case expects a null string, whether or
    // not a pack was loaded.
    EXPECT_EQ(manager.GetString(MsgId{424242}), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Folders, LanguageFolderTest,
    testing::Values(
        FolderCase{"MissingFolder", [](const QString&) {}, ""},
        FolderCase{"EmptyFolder", [](const QString& f) { QDir().mkpath(f); }, ""},
        FolderCase{"EmptyPack",
                   [](const QString& f) {
                       QDir().mkpath(f);
                       WriteFile(f + "/english.lng", {});
                   },
                   ""},
        FolderCase{"OtherFilesOnly",
                   [](const QString& f) {
                       QDir().mkpath(f);
                       WriteFile(f + "/english.txt", "1=text\n");
                   },
                   ""},
        FolderCase{"FolderNamedLikeAPackIsSkipped",
                   [](const QString& f) {
                       // A directory named a.lng sorts before b.lng; the case expects it to be
                       // passed over so that b.lng supplies message 1.
                       QDir().mkpath(f + "/a.lng");
                       WriteFile(f + "/b.lng", "1=from b\n");
                   },
                   "from b"},
        FolderCase{"FirstPackInNameOrder",
                   [](const QString& f) {
                       QDir().mkpath(f);
                       // zulu.lng is written first, yet the case expects english, so the pick
                       // follows name order and not the order the files were created in.
                       WriteFile(f + "/zulu.lng", "1=zulu\n");
                       WriteFile(f + "/english.lng", "1=english\n");
                   },
                   "english"},
        FolderCase{"OversizedPack",
                   [](const QString& f) {
                       QDir().mkpath(f);
                       QFile file(f + "/english.lng");
                       ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                       file.write("1=text\n");
                       // The file starts with a valid line and is then grown one byte past the
                       // limit, so only its size can make the manager reject it.
                       file.resize(TResStringManager::kMaxPackBytes + 1);
                   },
                   ""}),
    [](const testing::TestParamInfo<FolderCase>& test) { return std::string(test.param.name); });

struct ProblemCase {
    const char* name;
    std::function<void(const QString& folder)> prepare;
    const char* problemMentions; // empty: a pack is loaded and there is no problem
};

TEST(ResStringManagerTest, APackThatCannotBeUsedSaysWhyInPlainWords)
{
    const auto pack = [](QByteArray content) {
        return [content](const QString& f) {
            QDir().mkpath(f);
            WriteFile(f + "/english.lng", content);
        };
    };
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary.append(static_cast<char>((i * 7919 + 13) % 251));
    QByteArray oversized(TResStringManager::kMaxPackBytes + 1, '#');
    const ProblemCase cases[] = {
        {"missing folder", [](const QString&) {}, "No language pack"},
        {"empty pack", pack({}), "empty or damaged"},
        {"binary pack", pack(binary), "empty or damaged"},
        {"oversized pack", pack(oversized), "too large"},
        {"good pack", pack("1185=ModemDesk\n"), ""},
    };
    for (const ProblemCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("language"));
        c.prepare(folder);
        const TResStringManager manager(folder);
        EXPECT_EQ(manager.IsLoaded(), !*c.problemMentions);
        if (*c.problemMentions)
            EXPECT_TRUE(manager.LoadProblem().contains(QString::fromUtf8(c.problemMentions))) << manager.LoadProblem().toStdString();
        else
            EXPECT_TRUE(manager.LoadProblem().isEmpty());
    }
}

TEST(ResStringManagerTest, InstalledManagerServesTheProcessWideLookUp)
{
    TResStringManager texts(StringTable{{1001, QStringLiteral("ModemDesk")}});
    SetResStringManager(&texts);
    EXPECT_EQ(GetString(1001_msg), QStringLiteral("ModemDesk"));
    SetResStringManager(nullptr);
}

} // namespace
