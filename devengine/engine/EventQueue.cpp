/*
 * Runs posted tasks on one dedicated thread in FIFO order. post appends a task under the mutex and
 * wakes the thread, which pops one task, unlocks while it runs, then relocks. Once stopping, new
 * posts are refused, but tasks already queued are still drained.
 */
#include "devengine/engine/EventQueue.h"

#include "platform/core/ThreadName.h"

namespace devengine {

EventQueue::EventQueue(std::size_t limit)
    : m_limit(limit), m_thread([this] {
          platform::nameThisThread("md-events");
          run();
      })
{
}

EventQueue::~EventQueue()
{
    stop();
}

bool EventQueue::post(std::function<void()> task)
{
    std::lock_guard lock(m_mutex);
    if (m_stopping || m_tasks.size() >= m_limit)
        return false;
    m_tasks.push_back(std::move(task));
    m_wake.notify_one();
    return true;
}

void EventQueue::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_wake.notify_one();
    }
    if (!m_thread.joinable())
        return;
    // A thread cannot join itself, so from a task the thread is detached and ends after that task
    // returns.
    if (onEventThread())
        m_thread.detach();
    else
        m_thread.join();
}

void EventQueue::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Untimed: the thread only waits for work, never for time to pass.
        m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        // An empty queue here means m_stopping woke the wait; every queued task has already run
        // before the thread ends.
        if (m_tasks.empty())
            return;
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        // Unlocked while the task runs, so the task itself or other threads can post without
        // deadlock.
        lock.unlock();
        task();
        lock.lock();
    }
}

} // namespace devengine
