#pragma once

#include "engine/card/CardEngine.h"
#include "engine/card/CardWorker.h"

#include <functional>
#include <utility>

// A card call's status: the low 16 bits are zero when the card did it.
inline bool CardOk(int status)
{
    return (status & 0xffff) == 0;
}

// What a card call that reads into an out parameter gave: its status and the value.
template <typename T>
struct CardRead {
    int status = 0;
    T value{};
    bool Ok() const { return CardOk(status); }
};

// Runs read on the card worker, starting from initial, and applies what it read on the UI thread.
template <typename T>
void RunRead(CardCalls& calls, CardEngine& engine, int (CardEngine::*read)(T&), T initial,
             std::function<void(CardRead<T>)> apply)
{
    calls.Run<CardRead<T>>(
        [&engine, read, initial] {
            CardRead<T> result{0, initial};
            result.status = (engine.*read)(result.value);
            return result;
        },
        std::move(apply));
}
