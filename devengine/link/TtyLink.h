#pragma once

#include "devengine/link/FdLink.h"

#include <string>

namespace devengine {

// Owns a serial port (a USB modem's AT port, or any terminal path such as a pseudo-terminal
// that the simulated card serves): 115200 baud, 8 data bits, no parity, 1 stop bit, raw. The
// port is this program's alone: one another program holds is refused as busy, and once open it
// is marked exclusive (TIOCEXCL), since two programs writing to one AT port garble each other.
class TtyLink final : public FdLink {
public:
    explicit TtyLink(std::string path);
    ~TtyLink() override;

    std::string describe() const override { return m_path; }
    PortProblem problem() const override { return m_problem; }
    std::string holder() const override { return m_holder; }

private:
    int openDescriptor() override;

    std::string m_path;
    PortProblem m_problem = PortProblem::None;
    std::string m_holder;
};

} // namespace devengine
