#pragma once

#include "engine/card/CardWorker.h"
#include "platform/MessagePump.h"

#include <chrono>

// Lets the card calls asked so far run on the card worker and their results reach the UI thread,
// round after round, so that what a result asks for in turn settles too. Waits for the worker,
// never sleeps.
inline void SettleCardCalls(int rounds = 20)
{
    for (int round = 0; round < rounds; ++round) {
        CardWorker::Instance().WaitIdle(std::chrono::seconds(5));
        platform::ProcessPendingMessages();
    }
}
