#pragma once

#include "devengine/link/FdLink.h"

#include <string>

namespace devengine {

// Owns a serial port (a USB modem's AT port, or any terminal path such as a pseudo-terminal
// that the simulated card serves): 115200 baud, 8 data bits, no parity, 1 stop bit, raw.
class TtyLink final : public FdLink {
public:
    explicit TtyLink(std::string path);
    ~TtyLink() override;

    std::string describe() const override { return m_path; }

private:
    int openDescriptor() override;

    std::string m_path;
};

} // namespace devengine
