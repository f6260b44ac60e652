/*
 * Sends the post-dial tail on a detached thread that walks at most kTailChars characters, sending
 * each as a tone and posting every screen change to the UI thread. The Run state is shared by
 * shared_ptr between the object and the thread, so the thread can keep running after the object is
 * gone. Terminate sets the flag under the mutex and wakes any pause, and the thread checks the
 * flag before each character. The engine is captured by reference, so it must outlive the thread.
 */
#include "voice/Ui_sendspecialdtmf.h"

#include "engine/card/CardEngine.h"
#include "engine/card/CardWorker.h"
#include "platform/core/Clock.h"
#include "voice/PostDialTones.h"

#include <condition_variable>
#include <mutex>
#include <thread>

struct SendSpecialDTMF::Run {
    std::mutex mutex;
    std::condition_variable wake;
    bool terminated = false;

    bool Terminated()
    {
        std::lock_guard lock(mutex);
        return terminated;
    }
};

SendSpecialDTMF::SendSpecialDTMF(CardEngine& engine, QPointer<PostDialTones> tones, std::uint64_t id,
                                 QString dialledPart, QString tail)
    : m_run(std::make_shared<Run>())
{
    // Detached: a tone the modem is slow to take never holds the UI thread.
    std::thread([&engine, tones, id, run = m_run, dialled = std::move(dialledPart), tail = std::move(tail)]() mutable {
        // rest starts as the whole tail and loses one character per step. For example, with tail
        // "12P34", after '1' dialled gains "1" and rest is "2P34".
        const QString copy = tail.left(kTailChars);
        QString rest = tail;
        for (QChar c : copy) {
            if (run->Terminated())
                return;
            rest.remove(0, 1);
            if (c == QLatin1Char('P')) {
                // The pause counts from before the screen shows it.
                const auto until = platform::clock().now() + platform::Clock::Duration(kPauseMs);
                // The tones object may be gone by the time this runs; the QPointer check makes
                // that case do nothing.
                RunOnUiThread([tones, id, dialled, rest] {
                    if (tones)
                        tones->ShowNumber(id, dialled, rest);
                });
                std::unique_lock lock(run->mutex);
                // A true result means the terminated flag was set, which ends the run; otherwise
                // the pause ran out and the walk goes on.
                if (platform::clock().waitUntil(run->wake, lock, until, [&] { return run->terminated; }))
                    return;
                continue;
            }
            if (c == QLatin1Char('W')) {
                RunOnUiThread([tones, id, dialled, rest] {
                    if (tones)
                        tones->Wait(id, dialled, rest);
                });
                // A 'W' ends this thread; continuing is left to the tones object.
                return;
            }
            // '+' is added to the shown number but sent as no tone.
            if (c != QLatin1Char('+'))
                engine.SetDtmf(c.toLatin1());
            dialled.append(c);
            RunOnUiThread([tones, id, dialled, rest] {
                if (tones)
                    tones->ShowNumber(id, dialled, rest);
            });
        }
        // Reached only when the whole copy was walked with no 'W' and no termination.
        RunOnUiThread([tones, id] {
            if (tones)
                tones->Done(id);
        });
    }).detach();
}

SendSpecialDTMF::~SendSpecialDTMF()
{
    Terminate();
}

void SendSpecialDTMF::Terminate()
{
    {
        std::lock_guard lock(m_run->mutex);
        m_run->terminated = true;
    }
    m_run->wake.notify_all();
}
