#pragma once

#include "platform/MessagePump.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <functional>

// Lets queued events and window messages run until pred holds. Threads (the engine's, the card
// worker, a child process's watchers) post in their own time, so this waits for events, never
// sleeps, and gives up after limit of real time.
inline bool PumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!pred()) {
        if (elapsed.elapsed() > limit.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        platform::ProcessPendingMessages();
    }
    return true;
}
