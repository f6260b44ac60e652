#pragma once

#include "platform/core/Clock.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

// Owns the one thread on which the windows' card calls run, one after another in the order they
// were asked, so that the UI thread never waits for the modem (a silent modem costs a call its
// whole time limit). One thread keeps the order of effects a single caller had.
class CardWorker {
public:
    static CardWorker& Instance();

    CardWorker();
    ~CardWorker();
    CardWorker(const CardWorker&) = delete;
    CardWorker& operator=(const CardWorker&) = delete;

    void Post(std::function<void()> job);
    // Waits on platform::clock() until every job posted so far has run; false when limit passed
    // first.
    bool WaitIdle(platform::Clock::Duration limit);
    // Jobs posted and not yet started, and the most there ever were (both for tests).
    std::size_t Waiting() const;
    // No job waiting or running.
    bool Idle() const;
    std::thread::id ThreadId() const { return m_thread.get_id(); }
    std::size_t MostWaiting() const;
    void ResetMostWaiting();

private:
    void Run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_running = false;
    bool m_stopping = false;
    std::size_t m_mostWaiting = 0;
    std::thread m_thread;
};

// Hands f to the UI thread's event loop (dropped when there is no application).
void RunOnUiThread(std::function<void()> f);

// Owns one window part's card calls. Each runs on the card worker and its result is applied on the
// UI thread, but only while the part exists and is still in the state it asked in: NewState()
// drops the results asked for before it, and of those calls the ones not yet started are not
// made at all.
class CardCalls {
public:
    CardCalls() = default;
    ~CardCalls() { m_ticket->alive = false; }
    CardCalls(const CardCalls&) = delete;
    CardCalls& operator=(const CardCalls&) = delete;

    template <typename R>
    void Run(std::function<R()> call, std::function<void(R)> apply)
    {
        const std::shared_ptr<Ticket> ticket = m_ticket;
        const std::uint64_t state = ticket->state;
        ++ticket->pending;
        CardWorker::Instance().Post([ticket, state, call = std::move(call), apply = std::move(apply)]() mutable {
            if (!ticket->Current(state))
                return;
            R result = call();
            RunOnUiThread([ticket, state, apply = std::move(apply), result = std::move(result)]() mutable {
                // Checked on the UI thread, where the owner goes and states change.
                if (!ticket->Current(state))
                    return;
                --ticket->pending;
                apply(std::move(result));
            });
        });
    }
    // A call made whatever happens meanwhile, with nothing to apply.
    void Send(std::function<void()> call) { CardWorker::Instance().Post(std::move(call)); }

    // The owner moved on: what was asked before no longer applies.
    void NewState()
    {
        ++m_ticket->state;
        m_ticket->pending = 0;
    }
    // Results of the current state asked for and not yet applied.
    bool Busy() const { return m_ticket->pending > 0; }

private:
    struct Ticket {
        std::atomic<std::uint64_t> state{0};
        std::atomic<bool> alive{true};
        int pending = 0;  // UI thread only

        bool Current(std::uint64_t asked) const { return alive && state == asked; }
    };
    std::shared_ptr<Ticket> m_ticket = std::make_shared<Ticket>();
};
