#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <functional>
#include <memory>
#include <thread>
#include <utility>

// Owns the engine calls a window started off the UI thread: each runs on a thread of its own
// and hands its result back on the UI thread, unless the owner has gone meanwhile. So the UI
// thread never waits for the modem. The work must not touch the window (it may be gone before
// the work ends): it holds the engine only.
class EngineTasks {
public:
    EngineTasks() = default;
    EngineTasks(const EngineTasks&) = delete;
    EngineTasks& operator=(const EngineTasks&) = delete;

    // Runs work on its own thread, then done(result) on the UI thread.
    template <typename R>
    void Run(std::function<R()> work, std::function<void(R)> done)
    {
        ++m_pending;
        std::weak_ptr<EngineTasks*> owner = m_self;
        std::thread([work = std::move(work), done = std::move(done), owner]() mutable {
            R result = work();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [done = std::move(done), owner, result = std::move(result)]() mutable {
                    // Checked on the UI thread, where the owner is destroyed too.
                    if (const std::shared_ptr<EngineTasks*> self = owner.lock()) {
                        --(*self)->m_pending;
                        done(std::move(result));
                    }
                },
                Qt::QueuedConnection);
        }).detach();
    }

    // Engine calls started and not yet handed back.
    int Pending() const { return m_pending; }

private:
    std::shared_ptr<EngineTasks*> m_self = std::make_shared<EngineTasks*>(this);
    int m_pending = 0;
};

// Runs work on its own thread and returns its result; the UI thread keeps handling events
// (painting, timers) meanwhile. For the short steps of a dialogue with the user, where each
// answer decides the next question.
template <typename F>
auto AwaitEngine(F work) -> decltype(work())
{
    using R = decltype(work());
    auto result = std::make_shared<R>();
    auto finished = std::make_shared<bool>(false);
    QEventLoop loop;
    std::thread worker([&loop, work = std::move(work), result, finished]() mutable {
        *result = work();
        QMetaObject::invokeMethod(
            &loop, [&loop, finished] {
                *finished = true;
                loop.quit();
            },
            Qt::QueuedConnection);
    });
    while (!*finished)
        loop.exec();
    worker.join();
    return *result;
}
