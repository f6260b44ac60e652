#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/core/Clock.h"

namespace devengine {

// Owns the card-presence watch thread: while enabled it tries to reach a card that is not
// there once a period, releases a card whose link closed, and reports each change as 1 (card
// present) or 2 (card gone). Enabling again reports the present card anew. While polling is
// asked for, it also runs the poll action once a period while the card is there.
class CardWatch {
public:
    struct Actions {
        std::function<bool()> connect;           // reach the card; true when it is there now
        std::function<void()> disconnect;        // release a link that closed
        std::function<void(uint8_t)> report;     // 1 present, 2 gone
        std::function<void()> poll;              // what the card does not report on its own
    };

    CardWatch(Actions actions, bool present, std::chrono::milliseconds period);
    ~CardWatch();
    CardWatch(const CardWatch&) = delete;
    CardWatch& operator=(const CardWatch&) = delete;

    // From any thread, also the link's own: the card's link closed.
    void linkGone();
    void setEnabled(bool enabled);
    void setPolling(bool polling);
    void stop();

private:
    void run();
    void reportLocked(uint8_t state, std::unique_lock<std::mutex>& lock);

    Actions m_actions;
    std::chrono::milliseconds m_period;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_present;
    bool m_enabled = true;
    bool m_gone = false;
    bool m_stopping = false;
    bool m_enabledAgain = false;
    bool m_polling = false;
    std::optional<platform::Clock::TimePoint> m_pollDue;
    uint8_t m_lastReported;
    std::thread m_thread;
};

} // namespace devengine
