/*
 * Walks the SIM toolkit through the engine. Each step calls an MEC_* toolkit function and waits,
 * through next, for a new record in engineEvents().toolkit, then checks its message id and
 * MEC_StkRecord fields. The "ready" scenario's SIM supplies a main menu, a submenu, a text that
 * needs confirming and an input request that leads to an SMS state. Bad arguments and a modem
 * without a toolkit are refused, and no record appears.
 */
#include "EngineFixture.h"

#include <string>

namespace modemsim {
namespace {

class EngineToolkitTest : public EngineFixture {
protected:
    // Runs call and waits for the SIM's next request.
    std::pair<unsigned, MEC_StkRecord> next(const std::function<int()>& call)
    {
        // The count is taken under the lock before the call, so a record that arrives during the
        // call still counts as new.
        std::size_t before;
        {
            std::lock_guard lock(engineEvents().mutex);
            before = engineEvents().toolkit.size();
        }
        EXPECT_EQ(call(), 0);
        EXPECT_TRUE(engineEvents().waitUntil([&] { return engineEvents().toolkit.size() > before; }));
        std::lock_guard lock(engineEvents().mutex);
        // If the wait times out with no records at all, an empty pair is returned, so the caller's
        // checks fail instead of calling back() on an empty vector.
        return engineEvents().toolkit.empty() ? std::pair<unsigned, MEC_StkRecord>{} : engineEvents().toolkit.back();
    }
};

TEST_F(EngineToolkitTest, MenusTextsAndConfirmation)
{
    start("ready");
    auto [msg, menu] = next([] { return MEC_SetStkMainMenu(); });
    EXPECT_EQ(msg, WM_ENGINE_STK_MAIN_MENU);
    EXPECT_STREQ(menu.title, "SIM Services");
    ASSERT_EQ(menu.itemCount, 3);
    EXPECT_STREQ(menu.itemText[0], "Account and tariff");
    EXPECT_EQ(menu.itemId[2], 3);

    // An item is chosen by its itemId, not by its position.
    auto [subMsg, sub] = next([&] { return MEC_SelectStkMainMenu(menu.itemId[0]); });
    EXPECT_EQ(subMsg, WM_ENGINE_STK_SUB_MENU);
    ASSERT_EQ(sub.itemCount, 3);
    auto [askMsg, ask] = next([&] { return MEC_SelectStkSubMenu(sub.itemId[1]); });
    EXPECT_EQ(askMsg, WM_ENGINE_STK_DISPLAY_TEXT);
    EXPECT_EQ(ask.displayMode, 2);
    // Confirming the text leads the SIM to show its final text.
    auto [doneMsg, done] = next([] { return MEC_StkConfirmDisplayText(); });
    EXPECT_EQ(done.displayMode, 1);
    EXPECT_STREQ(done.displayText, "Your tariff is now Flex 10.");
    EXPECT_EQ(next([] { return MEC_SetStkMenuBack(0); }).first, WM_ENGINE_STK_MAIN_MENU);
}

TEST_F(EngineToolkitTest, InputRequestThenTheSimSendsAnSms)
{
    start("ready");
    next([] { return MEC_SetStkMainMenu(); });
    auto [msg, input] = next([] { return MEC_SelectStkMainMenu(2); });
    EXPECT_EQ(msg, WM_ENGINE_STK_INPUT_TEXT);
    EXPECT_EQ(input.inputMode, 2);
    EXPECT_EQ(input.minInputLength, 4);
    EXPECT_EQ(input.maxInputLength, 8);
    EXPECT_STREQ(input.prompt, "Customer number");
    auto [smsMsg, sms] = next([] { return MEC_StkInputText(2, "1234"); });
    EXPECT_EQ(smsMsg, WM_ENGINE_STK_SMS_STATE);
    EXPECT_STREQ(sms.displayText, "Sending customer number 1234...");
}

TEST_F(EngineToolkitTest, UnsafeInputIsRefusedBeforeSending)
{
    start("ready");
    // A quote, input mode 7, a null text and menu back 3 are each refused with
    // MEC_ERR_BAD_ARGUMENT.
    EXPECT_EQ(MEC_StkInputText(0, "a\"b"), MEC_ERR_BAD_ARGUMENT);
    EXPECT_EQ(MEC_StkInputText(7, "1"), MEC_ERR_BAD_ARGUMENT);
    EXPECT_EQ(MEC_StkInputText(0, nullptr), MEC_ERR_BAD_ARGUMENT);
    EXPECT_EQ(MEC_SetStkMenuBack(3), MEC_ERR_BAD_ARGUMENT);
}

TEST_F(EngineToolkitTest, ModemWithoutToolkitFailsAndSendsNothing)
{
    start("standard-only");
    EXPECT_NE(MEC_SetStkMainMenu(), 0);
    // The lock keeps the emptiness check from racing a late toolkit record.
    std::lock_guard lock(engineEvents().mutex);
    EXPECT_TRUE(engineEvents().toolkit.empty());
}

} // namespace
} // namespace modemsim
