/*
 * Feeds byte strings to ParseStringTable and compares the whole resulting number-to-text map. A
 * case therefore fails on extra entries as well as on missing or wrong ones. Each case covers one
 * parsing rule: line endings, a leading byte-order mark, comment and blank lines, escapes, blanks,
 * replacement by a later line, UTF-8, malformed lines, cutting long texts, and binary garbage.
 */
#include "ui_common/StringTable.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

namespace {

struct PackCase {
    const char* name;
    std::string pack;
    std::map<int, std::string> expected; // the whole table
};

void PrintTo(const PackCase& c, std::ostream* out)
{
    *out << c.name;
}

class StringTableTest : public testing::TestWithParam<PackCase> {};

TEST_P(StringTableTest, ReadsWellFormedLinesAndSkipsTheRest)
{
    // The view is built with an explicit size, so the NUL byte in BinaryGarbage stays in the
    // input.
    const StringTable table = ParseStringTable(QByteArrayView(GetParam().pack.data(), GetParam().pack.size()));
    std::map<int, std::string> actual;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        actual[it.key()] = it.value().toStdString();
    EXPECT_EQ(actual, GetParam().expected);
}

const std::string kLongUmlauts = std::string(998, 'a') + "\xC3\xA4\xC3\xA4"; // 1002 bytes, a 2-byte char at 999

// A malformed line drops only itself; for example, "-3", an int overflow, "\q" or a trailing
// backslash discard their line while "6=OK" survives. Blanks around the number are trimmed but the
// text keeps " x ". LongTextCut expects only the 998 'a's, so neither two-byte character is split.
INSTANTIATE_TEST_SUITE_P(
    Packs, StringTableTest,
    testing::Values(
        PackCase{"Plain", "6=OK\n7=Cancel\n", {{6, "OK"}, {7, "Cancel"}}},
        PackCase{"CrlfAndNoFinalNewline", "6=OK\r\n7=Cancel", {{6, "OK"}, {7, "Cancel"}}},
        PackCase{"ByteOrderMark", "\xEF\xBB\xBF" "6=OK\n", {{6, "OK"}}},
        PackCase{"CommentsAndBlankLines", "# texts\n\n   \n  # indented\n6=OK\n", {{6, "OK"}}},
        PackCase{"Escapes", "1=a\\nb\\r\\tc\\\\d\n", {{1, "a\nb\r\tc\\d"}}},
        PackCase{"EqualsInsideText", "1=a=b\n", {{1, "a=b"}}},
        PackCase{"BlanksAroundNumberTextKeptAsWritten", "  12 = x \n", {{12, " x "}}},
        PackCase{"EmptyText", "5=\n", {{5, ""}}},
        PackCase{"LaterLineReplaces", "5=old\n5=new\n", {{5, "new"}}},
        PackCase{"Utf8Text", "9=Gr\xC3\xBC\xC3\x9F" "e\n", {{9, "Gr\xC3\xBC\xC3\x9F" "e"}}},
        PackCase{"MalformedLinesSkipped",
                 "no equals sign\n=no number\nx1=letters\n-3=negative\n99999999999=overflow\n"
                 "4=bad \\q escape\n5=trailing backslash\\\n6=OK\n",
                 {{6, "OK"}}},
        PackCase{"LongTextCutAtCharacterBoundary", "1=" + kLongUmlauts + "\n",
                 {{1, std::string(998, 'a')}}},
        PackCase{"BinaryGarbage", std::string("\x00\xff\x01=\x02\n\xfe", 7), {}},
        PackCase{"Empty", "", {}}),
    [](const testing::TestParamInfo<PackCase>& test) { return std::string(test.param.name); });

} // namespace
