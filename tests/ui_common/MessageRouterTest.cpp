// The routing of a window's messages to the handlers its parts registered.
#include "ui_common/MessageRouter.h"

#include "platform/MessageIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The handlers are registered out of order: an After handler first, then two with the default
// step, then a Before one. The expected run order shows that Before runs first, default-step
// handlers keep their registration order, and After runs last. The result is 5 from "call screen",
// not 7 from the later "notice"; the zero answers that ran earlier do not count.
TEST(MessageRouterTest, HandlersRunByStepThenInTheirOrderAndTheFirstAnswerCounts)
{
    MessageRouter router;
    std::vector<std::string> ran;
    // Makes handlers that log their name into ran and return a fixed answer. The name and answer
    // are captured by value and ran by reference, so ran must outlive every dispatch.
    const auto handler = [&](const char* name, LRESULT answer) {
        return [&ran, name, answer](WPARAM, LPARAM) {
            ran.emplace_back(name);
            return answer;
        };
    };
    router.On(WM_ENGINE_CALL_CONNECTED, handler("notice", 7), MessageRouter::Step::After);
    router.On(WM_ENGINE_CALL_CONNECTED, handler("call manager", 0));
    router.On(WM_ENGINE_CALL_CONNECTED, handler("main window", 0), MessageRouter::Step::Before);
    router.On(WM_ENGINE_CALL_CONNECTED, handler("call screen", 5));

    EXPECT_EQ(router.Dispatch(WM_ENGINE_CALL_CONNECTED, 0, 0), 5);
    EXPECT_EQ(ran, (std::vector<std::string>{"main window", "call manager", "call screen", "notice"}));
    EXPECT_TRUE(router.Handles(WM_ENGINE_CALL_CONNECTED));
    EXPECT_FALSE(router.Handles(WM_ENGINE_CALL_IDLE));
    // A message with no registered handler dispatches to 0.
    EXPECT_EQ(router.Dispatch(WM_ENGINE_CALL_IDLE, 0, 0), 0);
}

TEST(MessageRouterTest, EveryHandlerSeesTheOneCopyAMessageCarries)
{
    MessageRouter router;
    std::vector<std::string> seen;
    // This handler changes the string in place. The After handler then records "+4412345!", so
    // both handlers work on the same heap string.
    router.OnPayload<std::string>(WM_CALL_COMING, [&](std::string& number) {
        seen.push_back(number);
        number += "!";
    });
    router.OnPayload<std::string>(WM_CALL_COMING, [&](std::string& number) { seen.push_back(number); },
                                  MessageRouter::Step::After);

    // The LPARAM hands over a heap string that the test never deletes. The router is expected to
    // free it once the handlers have run.
    router.Dispatch(WM_CALL_COMING, 0, reinterpret_cast<LPARAM>(new std::string("+4412345")));
    // A null copy reaches no handler.
    router.Dispatch(WM_CALL_COMING, 0, 0);
    // A copy nobody handles is freed all the same (the sanitizer build sees a leak otherwise).
    router.Dispatch(WM_ZPAS_NOTIFY, 0, reinterpret_cast<LPARAM>(new std::string("WCDMA")));

    // There are only two entries because the null dispatch added nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"+4412345", "+4412345!"}));
}

} // namespace
