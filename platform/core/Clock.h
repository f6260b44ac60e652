#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace platform {

// Time source and sleep service. Every timed wait of the program goes through the
// current Clock, so tests install a ManualClock and fast-forward instead of sleeping.
class Clock {
public:
    using Duration = std::chrono::milliseconds;
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;

    virtual TimePoint now() const = 0;
    virtual void sleepFor(Duration d) = 0;

    // Waits on cv until pred() holds or the deadline passes; returns pred().
    // The lock must be held on entry and is held on return.
    virtual bool waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                           TimePoint deadline, const std::function<bool()>& pred) = 0;

    bool waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, Duration d,
                 const std::function<bool()>& pred)
    {
        return waitUntil(cv, lock, now() + d, pred);
    }
};

// The process-wide clock; the system clock unless a test installed another.
Clock& clock();
// Installs c (not owned) as the process-wide clock; nullptr restores the system clock.
void setClock(Clock* c);

} // namespace platform
