#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace devengine {

// Owns the engine's event thread: runs posted tasks one after another, in order. Callbacks to
// the program run here, so they may call the engine again.
class EventQueue {
public:
    EventQueue();
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    void post(std::function<void()> task);
    // Runs what is queued, then ends the thread. From a task itself it only asks the thread to
    // end after that task.
    void stop();
    bool onEventThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace devengine
