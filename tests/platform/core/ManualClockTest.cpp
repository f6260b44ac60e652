/*
 * Checks ManualClock, a clock whose time moves only when the test moves it, or on its own when
 * auto-advance is on and a wait would time out. The fixture installs it as the platform clock, so
 * platform::clock() returns it. Waitable holds the mutex, condition variable and flag that one
 * wait needs. It waits through the clock's waitFor or waitUntil with a predicate on the flag.
 */
#include "platform/core/ManualClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::Clock;
using platform::ManualClock;

// The state one waiter waits on, as production code holds it.
struct Waitable {
    std::mutex mutex;
    std::condition_variable cv;
    bool ready = false;

    bool waitOn(Clock& clock, Clock::Duration d)
    {
        std::unique_lock lock(mutex);
        return clock.waitFor(cv, lock, d, [this] { return ready; });
    }
    bool waitUntil(Clock& clock, Clock::TimePoint deadline)
    {
        std::unique_lock lock(mutex);
        return clock.waitUntil(cv, lock, deadline, [this] { return ready; });
    }
};

class ManualClockTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setClock(&m_clock); }
    void TearDown() override { platform::setClock(nullptr); }

    ManualClock m_clock;
};

TEST_F(ManualClockTest, WaitEndsWhenAnotherThreadMeetsThePredicateWithoutMovingTime)
{
    Waitable w;
    const auto start = m_clock.now();
    std::thread other([&] {
        std::lock_guard guard(w.mutex);
        w.ready = true;
        w.cv.notify_all();
    });
    // The other thread sets ready under the mutex and notifies. The wait therefore returns true
    // long before the hour, and the clock stays where it was.
    EXPECT_TRUE(w.waitOn(platform::clock(), 1h));
    other.join();
    EXPECT_EQ(m_clock.now(), start);
}

TEST_F(ManualClockTest, WaitTimesOutOnlyWhenAdvancedToItsDeadline)
{
    Waitable w;
    const auto deadline = m_clock.now() + 100ms;
    Clock::TimePoint returnedAt;
    std::atomic<bool> finished{false};
    std::thread waiter([&] {
        EXPECT_FALSE(w.waitUntil(m_clock, deadline));
        returnedAt = m_clock.now();
        finished = true;
    });
    // 99 ms leaves the waiter 1 ms short, and sleepFor(1ms) supplies the rest. The wait must then
    // time out with the clock at or past the deadline.
    m_clock.advance(99ms);
    m_clock.sleepFor(1ms);
    waiter.join();
    EXPECT_TRUE(finished);
    EXPECT_GE(returnedAt, deadline);
}

TEST_F(ManualClockTest, AutoAdvanceJumpsToTheDeadlineOfAFailingWaitOnly)
{
    m_clock.setAutoAdvance(true);
    const auto start = m_clock.now();

    // A met predicate returns at once and leaves time alone, even with auto-advance on.
    Waitable met;
    met.ready = true;
    EXPECT_TRUE(met.waitOn(platform::clock(), 5s));
    EXPECT_EQ(m_clock.now(), start);

    Waitable never;
    EXPECT_FALSE(never.waitOn(platform::clock(), 5s));
    // An unmet predicate makes the clock jump by exactly the 5 s wait.
    EXPECT_EQ(m_clock.now(), start + 5s);
}

TEST_F(ManualClockTest, AdvanceWakesAWaiterOfAnotherThreadWhoseDeadlinePassed)
{
    Waitable w;
    const auto deadline = m_clock.now() + 1s;
    std::thread waiter([&] { EXPECT_FALSE(w.waitUntil(m_clock, deadline)); });
    // Advancing far past the deadline wakes the waiter, which returns false because ready is never
    // set.
    m_clock.advance(1h);
    waiter.join();
}

} // namespace
