#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace devengine {

// Owns the engine's event thread: runs posted tasks one after another, in order, holding at
// most a fixed number of them waiting (a modem that floods reports must not fill the memory).
// Callbacks to the program run here, so they may call the engine again.
class EventQueue {
public:
    static constexpr std::size_t kDefaultLimit = 1024;

    explicit EventQueue(std::size_t limit = kDefaultLimit);
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // False when the task was dropped: the queue is full or stopping.
    bool post(std::function<void()> task);
    // Runs what is queued, then ends the thread. From a task itself it only asks the thread to
    // end after that task.
    void stop();
    bool onEventThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    const std::size_t m_limit;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace devengine
