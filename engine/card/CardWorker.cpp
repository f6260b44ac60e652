/*
 * Runs posted jobs one at a time, in posting order, on one thread that the process-wide instance
 * starts on first use. Post, the queries and Run share the queue, the running flag and the
 * high-water mark under one mutex. Run signals m_idle each time the queue is empty after a job,
 * which is what WaitIdle waits for.
 */
#include "engine/card/CardWorker.h"

#include "platform/core/ThreadName.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

CardWorker& CardWorker::Instance()
{
    static CardWorker worker;
    return worker;
}

// m_thread is declared last, so the mutex, queue and flags exist before Run starts on the new
// thread.
CardWorker::CardWorker()
    : m_thread([this] {
        platform::nameThisThread("md-card-worker");
        Run();
    })
{
}

CardWorker::~CardWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void CardWorker::Post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        m_mostWaiting = std::max(m_mostWaiting, m_jobs.size());
    }
    m_wake.notify_one();
}

bool CardWorker::WaitIdle(platform::Clock::Duration limit)
{
    std::unique_lock lock(m_mutex);
    return platform::clock().waitFor(m_idle, lock, limit, [this] { return m_jobs.empty() && !m_running; });
}

std::size_t CardWorker::Waiting() const
{
    std::lock_guard lock(m_mutex);
    return m_jobs.size();
}

bool CardWorker::Idle() const
{
    std::lock_guard lock(m_mutex);
    return m_jobs.empty() && !m_running;
}

std::size_t CardWorker::MostWaiting() const
{
    std::lock_guard lock(m_mutex);
    return m_mostWaiting;
}

void CardWorker::ResetMostWaiting()
{
    std::lock_guard lock(m_mutex);
    // Restarts the mark from the current queue length, not from zero.
    m_mostWaiting = m_jobs.size();
}

void CardWorker::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        // The queue is empty here only when stopping, so jobs still queued at destruction run
        // before the thread ends.
        if (m_jobs.empty())
            return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = true;
        lock.unlock();
        job();
        // Destroys the job's captures before retaking the lock, so a capture's destructor that
        // posts does not block on the mutex.
        job = nullptr;
        lock.lock();
        m_running = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}

void RunOnUiThread(std::function<void()> f)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(f), Qt::QueuedConnection);
}
