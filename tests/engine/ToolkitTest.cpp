// The SIM toolkit's business logic: the menus a record carries, the main-menu cache and the
// sub menu, and the input dialog's rules.
#include "engine/stk/StkInput.h"
#include "engine/stk/StkMenu.h"
#include "engine/stk/StkRecord.h"
#include "engine/stk/TBL_Stk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>

namespace {

// Builds a heap StkRecord zeroed with memset, so unused items are empty and itemCount starts at 0.
// It then copies the title and each item's id and UTF-8 text, cutting each text one byte short of
// kItemWidth so it stays terminated.
std::unique_ptr<StkRecord> Menu(const char* title, std::initializer_list<StkMenu::Item> items)
{
    auto record = std::make_unique<StkRecord>();
    std::memset(record.get(), 0, sizeof *record);
    std::strncpy(record->title, title, sizeof record->title - 1);
    for (const StkMenu::Item& item : items) {
        const int i = record->itemCount++;
        record->itemId[i] = item.id;
        std::strncpy(record->itemText[i], item.text.toUtf8().constData(), StkRecord::kItemWidth - 1);
    }
    return record;
}

// ReadStkMenu keeps only what the record can hold. Zero or negative counts give no items, and a
// count of 256 stops at kMaxItems. A text or title filling its whole field without a terminator
// ends at the field's end.
TEST(StkMenuReading, KeepsWhatTheRecordCanHold)
{
    auto record = Menu("Services", {{7, QStringLiteral("Balance")}, {9, QString::fromUtf8("Café")}});
    EXPECT_EQ(ReadStkMenu(*record),
              (StkMenu{QStringLiteral("Services"), {{7, QStringLiteral("Balance")}, {9, QString::fromUtf8("Café")}}}));

    record->itemCount = 0;
    EXPECT_TRUE(ReadStkMenu(*record).items.empty());
    record->itemCount = -3;
    EXPECT_TRUE(ReadStkMenu(*record).items.empty());

    // A count beyond the record's room, texts and title without terminator.
    record->itemCount = 256;
    std::memset(record->itemText[19], 'x', StkRecord::kItemWidth);
    std::memset(record->title, 'T', sizeof record->title);
    const StkMenu read = ReadStkMenu(*record);
    ASSERT_EQ(read.items.size(), std::size_t(StkRecord::kMaxItems));
    EXPECT_EQ(read.items[19].text, QString(StkRecord::kItemWidth, QLatin1Char('x')));
    EXPECT_EQ(read.title, QString(48, QLatin1Char('T')));
}

// The first non-empty main menu is kept: later main menu events return it and drop the menu they
// carry, until ForgetMenus clears it. ItemId maps a position in the current menu to its id, so
// position 1 of the main menu gives 2. Positions outside the menu, negative ones included, give
// nullopt.
TEST(StkMenus, MainMenuIsReadOnceUntilTheCardGoes)
{
    TBL_Stk stk;
    EXPECT_FALSE(stk.HasMainMenu());
    stk.TakeMainMenu(*Menu("SIM", {{1, QStringLiteral("Tariff")}, {2, QStringLiteral("News")}}));
    const StkMenu& again = stk.TakeMainMenu(*Menu("Other", {{5, QStringLiteral("Else")}}));
    EXPECT_EQ(again.title, QStringLiteral("SIM"));
    EXPECT_EQ(stk.ItemId(1), 2);

    stk.TakeSubMenu(*Menu("Tariff", {{11, QStringLiteral("Flex")}}));
    EXPECT_EQ(stk.Level(), StkMenuLevel::Sub);
    EXPECT_EQ(stk.ItemId(0), 11);
    EXPECT_EQ(stk.ItemId(1), std::nullopt);
    EXPECT_EQ(stk.ItemId(-1), std::nullopt);
    // An empty sub menu still becomes the current menu.
    stk.TakeSubMenu(*Menu("Empty", {}));
    EXPECT_EQ(stk.CurrentMenu().title, QStringLiteral("Empty"));
    EXPECT_EQ(stk.ItemId(0), std::nullopt);

    // The main menu event brings the main level back with the kept menu.
    EXPECT_EQ(stk.TakeMainMenu(*Menu("Other", {})).title, QStringLiteral("SIM"));
    EXPECT_EQ(stk.Level(), StkMenuLevel::Main);

    stk.ForgetMenus();
    EXPECT_FALSE(stk.HasMainMenu());
    EXPECT_EQ(stk.TakeMainMenu(*Menu("Other", {{5, QStringLiteral("Else")}})).title, QStringLiteral("Other"));
}

// An empty main menu is not kept, so the next non-empty one is taken.
TEST(StkMenus, AnEmptyMainMenuIsNoMenuKnown)
{
    TBL_Stk stk;
    EXPECT_TRUE(stk.TakeMainMenu(*Menu("Nothing", {})).items.empty());
    EXPECT_FALSE(stk.HasMainMenu());
    EXPECT_EQ(stk.TakeMainMenu(*Menu("SIM", {{1, QStringLiteral("Tariff")}})).title, QStringLiteral("SIM"));
}

// One input dialog case: the mode, the length limits, and what Accepts and TooShort must say about
// the text.
struct InputCase {
    const char* name;
    StkInputMode mode;
    int minLength;
    int maxLength;
    QString text;
    bool accepted;
    bool tooShort;
};

// Lets gtest print a failing case by its name.
void PrintTo(const InputCase& c, std::ostream* out)
{
    *out << c.name;
}

class StkInputRulesTable : public testing::TestWithParam<InputCase> {};

TEST_P(StkInputRulesTable, AcceptsAndMeasures)
{
    const InputCase& c = GetParam();
    const StkInputRules rules(c.mode, c.minLength, c.maxLength);
    EXPECT_EQ(rules.Accepts(c.text), c.accepted);
    EXPECT_EQ(rules.TooShort(c.text), c.tooShort);
}

// GSM text counts '[' as two codes, so "[abc" is 5 and fits a maximum of 5. Text the mode does not
// allow is refused; "12a" is also below the minimum of 4. In Ucs2Digits mode a maximum of 8 holds
// four digits, not five. YesNo ignores its limits.
INSTANTIATE_TEST_SUITE_P(
    Modes, StkInputRulesTable,
    testing::Values(
        InputCase{"GsmTextFits", StkInputMode::GsmText, 1, 5, QStringLiteral("Hallo"), true, false},
        InputCase{"GsmTextTooLong", StkInputMode::GsmText, 1, 5, QStringLiteral("Hallo!"), false, false},
        InputCase{"GsmExtensionCountsTwo", StkInputMode::GsmText, 1, 5, QStringLiteral("[abc"), true, false},
        InputCase{"GsmExtensionOverTheMaximum", StkInputMode::GsmText, 1, 5, QStringLiteral("[abcd"), false, false},
        InputCase{"GsmTextRefusesOtherLetters", StkInputMode::GsmText, 0, 20, QString::fromUtf8("Москва"), false, false},
        InputCase{"GsmTextShortInBytes", StkInputMode::GsmText, 3, 20, QString::fromUtf8("é"), true, true},
        InputCase{"DigitsWithDialSigns", StkInputMode::Digits, 4, 8, QStringLiteral("*12#+"), true, false},
        InputCase{"DigitsRefuseALetter", StkInputMode::Digits, 4, 8, QStringLiteral("12a"), false, true},
        InputCase{"DigitsBelowTheMinimum", StkInputMode::Digits, 4, 8, QStringLiteral("12"), true, true},
        InputCase{"DigitsOverTheMaximum", StkInputMode::Digits, 4, 8, QStringLiteral("123456789"), false, false},
        InputCase{"Ucs2TextInCharacters", StkInputMode::Ucs2Text, 4, 6, QString::fromUtf8("Москва"), true, false},
        InputCase{"Ucs2TextShortInBytes", StkInputMode::Ucs2Text, 4, 6, QStringLiteral("a"), true, true},
        InputCase{"Ucs2DigitsHalfTheMaximum", StkInputMode::Ucs2Digits, 2, 8, QStringLiteral("12345"), false, false},
        InputCase{"Ucs2DigitsFit", StkInputMode::Ucs2Digits, 2, 8, QStringLiteral("1234"), true, false},
        InputCase{"YesNoTakesAnything", StkInputMode::YesNo, 5, 0, QStringLiteral("whatever"), true, false},
        InputCase{"NegativeLimitsReadAsZero", StkInputMode::Digits, -4, -1, QString(), true, false}),
    [](const testing::TestParamInfo<InputCase>& test) { return test.param.name; });

// A YesNo answer is "1" or "0" from the flag, whatever the text, while other modes answer with the
// text itself. StkInputModeOf maps 2 to Digits and gives Ucs2Text for both 7 and -1.
TEST(StkInputAnswer, YesNoAnswersOneOrZeroAndUnknownModesTakeAnyText)
{
    EXPECT_EQ(StkInputRules(StkInputMode::YesNo, 0, 0).Answer(QString(), true), "1");
    EXPECT_EQ(StkInputRules(StkInputMode::YesNo, 0, 0).Answer(QStringLiteral("x"), false), "0");
    EXPECT_EQ(StkInputRules(StkInputMode::Digits, 0, 8).Answer(QStringLiteral("1234"), true), "1234");
    EXPECT_EQ(StkInputModeOf(2), StkInputMode::Digits);
    EXPECT_EQ(StkInputModeOf(7), StkInputMode::Ucs2Text);
    EXPECT_EQ(StkInputModeOf(-1), StkInputMode::Ucs2Text);
}

} // namespace
