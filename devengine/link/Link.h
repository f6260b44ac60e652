#pragma once

#include "devengine/link/PortAccess.h"

#include <cstddef>
#include <functional>
#include <string>

namespace devengine {

// A byte channel to a modem's AT port: a serial tty, a pseudo-terminal, or the simulated card
// in process. The AT channel owns exactly one Link and knows nothing of what is behind it.
class Link {
public:
    using DataHandler = std::function<void(const char* data, std::size_t size)>;
    // Called once when the far end vanishes (unplugged card, EIO on the tty).
    using ClosedHandler = std::function<void()>;

    virtual ~Link() = default;

    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Writes all of data or returns false.
    virtual bool write(const std::string& data) = 0;

    // Handlers are called from the link's own reader thread (or, in process, from the
    // simulated card's thread); they must not call back into the link.
    virtual void setDataHandler(DataHandler handler) = 0;
    virtual void setClosedHandler(ClosedHandler handler) = 0;

    virtual std::string describe() const = 0;
    // Why the last open() failed, and the program holding the port when it is busy.
    virtual PortProblem problem() const { return PortProblem::None; }
    virtual std::string holder() const { return {}; }
};

} // namespace devengine
