#include "platform/MessagePump.h"

#include "platform/core/Clock.h"

#include <QCoreApplication>

#include <algorithm>

namespace platform {
namespace {
// How long the pump sleeps between two rounds of message handling.
constexpr Clock::Duration kSlice{10};
} // namespace

void ProcessPendingMessages()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Runs pending messages once even for zero or negative ms, then sleeps in slices never past the
// deadline: ms=25 gives sleeps of 10, 10 and 5, each followed by a round.
void ProcessMessagesFor(int ms)
{
    Clock& c = clock();
    const Clock::TimePoint deadline = c.now() + Clock::Duration(std::max(ms, 0));
    ProcessPendingMessages();
    for (Clock::TimePoint now = c.now(); now < deadline; now = c.now()) {
        c.sleepFor(std::min(kSlice, std::chrono::duration_cast<Clock::Duration>(deadline - now)));
        ProcessPendingMessages();
    }
}

} // namespace platform
