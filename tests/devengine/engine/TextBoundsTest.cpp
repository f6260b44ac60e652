/*
 * Checks three text helpers: copyBounded, which copies text into a fixed-width field, and the
 * input checks isSimCode and isDialledNumber. Each copy case first fills the field with 'x', so
 * the test can see that every byte from the end of the text up to the width is zeroed and that the
 * byte at the width is left untouched.
 */
#include "devengine/engine/TextBounds.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CopyBounded, FillsZeroTerminatesAndNeverSplitsACharacter)
{
    struct Case {
        const char* text;
        std::size_t width;
        const char* expected;
    };
    const Case cases[] = {
        {"abc", 8, "abc"},
        {"abcdefgh", 8, "abcdefg"},
        {"ab\xC3\xA9", 4, "ab"},           // é would need bytes 2 and 3, only 3 fit
        {"a\xE2\x82\xAC", 5, "a\xE2\x82\xAC"},
        {"a\xE2\x82\xAC", 4, "a"},
        {"", 2, ""},
    };
    for (const Case& c : cases) {
        char field[16];
        std::memset(field, 'x', sizeof field);
        devengine::copyBounded(field, c.width, c.text);
        EXPECT_STREQ(field, c.expected) << c.text;
        // Every byte from the end of the expected text up to the width must be zero, so "ab" in a
        // field of width 4 needs zeros at bytes 2 and 3.
        for (std::size_t i = std::strlen(c.expected); i < c.width; ++i)
            EXPECT_EQ(field[i], '\0') << "byte " << i << " of " << c.text;
        EXPECT_EQ(field[c.width], 'x') << "wrote past the field for " << c.text;
    }
}

TEST(CopyBounded, ClearsTheFieldForAnEmptyViewWithoutData)
{
    char field[4] = {'x', 'x', 'x', 'x'};
    devengine::copyBounded(field, sizeof field, std::string_view{});
    EXPECT_EQ(std::string(field, sizeof field), std::string(4, '\0'));
}

TEST(SimCode, AcceptsOnlyDigitsOfTheRightLength)
{
    EXPECT_TRUE(devengine::isSimCode("1234", 4, 8));
    EXPECT_TRUE(devengine::isSimCode("12345678", 4, 8));
    // The refused codes are too short, too long, hold a letter or a quote, are empty, or start
    // with a space, all for lengths 4 to 8.
    for (const char* code : {"123", "123456789", "12a4", "12\"4", "", " 1234"})
        EXPECT_FALSE(devengine::isSimCode(code, 4, 8)) << code;
    EXPECT_FALSE(devengine::isSimCode(nullptr, 4, 8));
}

TEST(DialledNumber, AllowsALeadingPlusAndDigitsOnly)
{
    EXPECT_TRUE(devengine::isDialledNumber("+8613800100500", 32));
    EXPECT_TRUE(devengine::isDialledNumber("0170", 32));
    // The last number has 33 digits, one more than the limit of 32. A lone "+" and a "+" after the
    // first digit are refused as well.
    for (const char* number : {"", "+", "1+2", "12;", "12\"", "123456789012345678901234567890123"})
        EXPECT_FALSE(devengine::isDialledNumber(number, 32)) << number;
}

} // namespace
