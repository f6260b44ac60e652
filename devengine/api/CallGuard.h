#pragma once

#include "devengine/devctl.h"
#include "devengine/engine/Engine.h"

#include <cstring>
#include <utility>

namespace devengine {

// Runs f(engine) on the running engine; MEC_ERR_NOT_STARTED when there is none.
template <typename F>
int withEngine(F&& f)
{
    std::shared_ptr<Engine> engine = Engine::current();
    if (!engine)
        return MEC_ERR_NOT_STARTED;
    return std::forward<F>(f)(*engine);
}

// Zero-fills an out-record before anything is written to it.
template <typename T>
void clearOut(T* out)
{
    if (out)
        std::memset(static_cast<void*>(out), 0, sizeof(T));
}

} // namespace devengine
