// The composer's rules: the recipient cut, the count of a text and its parts, the cut of a
// text too long, and the typing guard.
#include "FakeSmsStore.h"

#include "sms/SmsComposeRules.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Both the ASCII semicolon and the fullwidth one separate entries. Blanks around the field are
// trimmed, empty entries are dropped, and an all-blank field is still Ok with no entries.
TEST(SmsComposeRulesTest, RecipientsAreCutAtBothSemicolonsWithoutEmptyEntries)
{
    struct Case {
        const char* name;
        QString field;
        RecipientCut result;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"three numbers, both separators", QStringLiteral(" 123;456\uFF1B789 "), RecipientCut::Ok, {"123", "456", "789"}},
        {"empty entries dropped", QStringLiteral("123;;456;"), RecipientCut::Ok, {"123", "456"}},
        {"nothing", QStringLiteral("  "), RecipientCut::Ok, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> out;
        EXPECT_EQ(CutRecipients(c.field, out), c.result) << c.name;
        EXPECT_EQ(out, c.entries) << c.name;
    }
}

// The trailing semicolon adds no entry, so 200 numbers pass. A 201st entry, "9", gives TooMany.
TEST(SmsComposeRulesTest, TwoHundredRecipientsAreTheMost)
{
    QStringList numbers;
    for (int i = 0; i < 200; ++i)
        numbers << QString::number(1000 + i);
    std::vector<std::string> out;
    EXPECT_EQ(CutRecipients(numbers.join(QLatin1Char(';')) + QLatin1Char(';'), out), RecipientCut::Ok);
    EXPECT_EQ(out.size(), 200u);
    EXPECT_EQ(CutRecipients(numbers.join(QLatin1Char(';')) + QStringLiteral(";9"), out), RecipientCut::TooMany);
}

TEST(SmsComposeRulesTest, PartsStartAfterTheSingleLimitAndEscapedCharactersCountTwice)
{
    FakeSmsStore store;
    struct Case {
        const char* name;
        QString text;
        int length;
        int parts;
        int left;
    };
    // leftInPart is the room left in the parts used. 161 codes in two parts of 153 leave 306-161 =
    // 145. Seventy-one UCS-2 characters in two parts of 67 leave 134-71 = 63. The bracket case
    // reaches 160 as 2+158.
    const Case cases[] = {
        {"empty", QString(), 0, 1, 160},
        {"exactly one message", QString(160, QLatin1Char('a')), 160, 1, 0},
        {"one code more", QString(161, QLatin1Char('a')), 161, 2, 145},
        {"a bracket takes two codes", QStringLiteral("[") + QString(158, QLatin1Char('a')), 160, 1, 0},
        {"UCS2", QString(71, QChar(0x4E2D)), 71, 2, 63},
    };
    for (const Case& c : cases) {
        const SmsTextCount count = CountSmsText(store, c.text);
        EXPECT_EQ(count.length, c.length) << c.name;
        EXPECT_EQ(count.parts, c.parts) << c.name;
        EXPECT_EQ(count.leftInPart, c.left) << c.name;
    }
    // The maximum is five parts of the alphabet's part length: 765 GSM codes or 335 UCS-2 units.
    EXPECT_EQ(CountSmsText(store, QStringLiteral("a")).maximum, 5 * 153);
    EXPECT_EQ(CountSmsText(store, QString(QChar(0x4E2D))).maximum, 5 * 67);
}

TEST(SmsComposeRulesTest, ATextFarTooLongIsCutToTheMostItsAlphabetHolds)
{
    FakeSmsStore store;
    EXPECT_EQ(FitText(store, QString(5000, QLatin1Char('a'))).size(), 765);
    // Brackets take two codes each: 382 of them fill 764 codes, one more would not fit.
    EXPECT_EQ(FitText(store, QString(1000, QLatin1Char('['))).size(), 382);
    EXPECT_EQ(FitText(store, QString(1000, QChar(0x4E2D))).size(), 335);
    // The emoji takes two UTF-16 units, and 334+2 would pass 335. It is dropped whole rather than
    // split, leaving only the x's.
    const QString emoji = QString(334, QLatin1Char('x')) + QStringLiteral("\U0001F600");
    EXPECT_EQ(FitText(store, emoji), QString(334, QLatin1Char('x')));
}

// In these cases a letter still fits with one code left, but Enter with one code left is swallowed
// without a warning. When full, a letter is swallowed with a warning. Backspace, Ctrl+V (second
// brace value set), typing over a selection (third value set) and caret moves all pass.
TEST(SmsComposeRulesTest, TheGuardSwallowsWhatWouldGoBeyondTheEnd)
{
    SmsTextCount full;
    full.length = 765;
    full.maximum = 765;
    SmsTextCount oneLeft = full;
    oneLeft.length = 764;
    struct Case {
        const char* name;
        SmsTextCount count;
        KeyPress press;
        KeyGuard expected;
    };
    const Case cases[] = {
        {"Enter with one left", oneLeft, {Qt::Key_Return}, KeyGuard::Swallow},
        {"a letter with one left", oneLeft, {Qt::Key_A}, KeyGuard::Pass},
        {"a letter when full", full, {Qt::Key_A}, KeyGuard::SwallowAndWarn},
        {"Backspace when full", full, {Qt::Key_Backspace}, KeyGuard::Pass},
        {"Ctrl+V when full", full, {Qt::Key_V, true}, KeyGuard::Pass},
        {"typing over a selection", full, {Qt::Key_A, false, true}, KeyGuard::Pass},
        {"moving the caret", full, {Qt::Key_Left, false, false, false}, KeyGuard::Pass},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuardKey(c.count, c.press), c.expected) << c.name;
}

} // namespace
