/*
 * Scans every .h and .cpp file under the project source folder for literals such as `12_msg` and
 * checks that `language/english.lng` has a non-blank text for each number found. When texts are
 * missing, the failure lists each number with one file that uses it.
 */
#include "ui_common/StringTable.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

const QString kRoot = QStringLiteral(PROJECT_SOURCE_DIR);

// Every `<digits>_msg` literal in the repository's sources, with a file that uses it.
std::map<int, QString> MessageNumbersInSources()
{
    // The word boundaries accept `12_msg` but not `a12_msg` or `12_msgs`.
    static const QRegularExpression literal(QStringLiteral("\\b([0-9]+)_msg\\b"));
    std::map<int, QString> numbers;
    QDirIterator it(kRoot, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The extra 1 drops the separator after the root, giving paths like `src/x.cpp`.
        const QString relative = path.mid(kRoot.size() + 1);
        // Build trees and hidden folders hold no sources of ours.
        if (relative.startsWith(QLatin1String("build")) || relative.startsWith(QLatin1Char('.')))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = literal.globalMatch(text); match.hasNext();)
            numbers.emplace(match.next().captured(1).toInt(), relative);
    }
    return numbers;
}

TEST(EnglishPackTest, HasATextForEveryMessageNumberTheCodeUses)
{
    QFile pack(kRoot + QStringLiteral("/language/english.lng"));
    ASSERT_TRUE(pack.open(QIODevice::ReadOnly));
    const StringTable english = ParseStringTable(pack.readAll());

    QStringList missing;
    for (const auto& [number, file] : MessageNumbersInSources()) {
        // A blank or whitespace-only text counts as missing, the same as an absent number.
        if (english.value(number).trimmed().isEmpty())
            missing << QStringLiteral("%1 (used in %2)").arg(number).arg(file);
    }
    EXPECT_TRUE(missing.isEmpty()) << "language/english.lng lacks:\n  " << missing.join("\n  ").toStdString();
}

} // namespace
