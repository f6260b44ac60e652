/*
 * Serves the process-wide clock: the installed Clock when there is one, otherwise a system clock
 * built on first use that defers to the standard library.
 */
#include "platform/core/Clock.h"

#include <atomic>
#include <thread>

namespace platform {
namespace {

// The real time of the machine: steady, never set back.
class SystemClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }

    void sleepFor(Duration d) override { std::this_thread::sleep_for(d); }

    bool waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                   TimePoint deadline, const std::function<bool()>& pred) override
    {
        return cv.wait_until(lock, deadline, pred);
    }
};

SystemClock& systemClock()
{
    static SystemClock instance;
    return instance;
}

std::atomic<Clock*> installedClock{nullptr};

} // namespace

Clock& clock()
{
    // Acquire pairs with the release in setClock, so a clock fully built before it was installed
    // is seen whole here.
    Clock* c = installedClock.load(std::memory_order_acquire);
    return c ? *c : systemClock();
}

void setClock(Clock* c)
{
    installedClock.store(c, std::memory_order_release);
}

} // namespace platform
