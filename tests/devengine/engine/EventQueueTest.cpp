/*
 * Checks that an EventQueue limited to 8 accepts only 8 of 1000 posts while its thread is blocked
 * in a first task, and that it still runs every accepted task before it is destroyed.
 */
#include "devengine/engine/EventQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

TEST(EventQueue, HoldsAtMostItsLimitWhileTheThreadIsBusy)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> busy;
    std::atomic<int> ran{0};
    {
        devengine::EventQueue queue(8);
        ASSERT_TRUE(queue.post([&] {
            busy.set_value();
            released.wait();
        }));
        // Waiting here means the first task has started and holds the thread, so the 8 free places
        // are counted only against the later posts.
        busy.get_future().wait();
        int accepted = 0;
        for (int i = 0; i < 1000; ++i)
            accepted += queue.post([&] { ++ran; });
        EXPECT_EQ(accepted, 8);
        release.set_value();
    }
    EXPECT_EQ(ran, 8) << "the accepted tasks run before the queue ends";
}

} // namespace
