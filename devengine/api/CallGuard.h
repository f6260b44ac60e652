#pragma once

#include "devengine/devctl.h"
#include "devengine/engine/Engine.h"

#include <cstring>
#include <functional>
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

// Runs f on db.dat under the database lock: MEC_ERR_DATABASE when it is not open or f fails.
inline int withDb(Engine& e, const std::function<bool(sqlite3*)>& f)
{
    return e.withDatabase([&f](EngineDatabase& db) {
        return f(db.handle()) ? int(MEC_OK) : int(MEC_ERR_DATABASE);
    });
}

// Zero-fills an out-record before anything is written to it.
template <typename T>
void clearOut(T* out)
{
    if (out)
        std::memset(static_cast<void*>(out), 0, sizeof(T));
}

} // namespace devengine
