#pragma once

#include "devengine/link/FdLink.h"

#include <string>

namespace devengine {

// Owns a pseudo-terminal pair: the engine talks on the terminal side, exactly as on a serial
// port, and an in-process peer (a scripted modem in a test) holds the other side. Closing the
// peer side makes the terminal side fail with EIO, as a vanished USB port does.
class PtyLink final : public FdLink {
public:
    PtyLink();
    ~PtyLink() override;

    // The peer's descriptor (valid after open(), until closePeer() or close()).
    int peerFd() const { return m_peer; }
    void closePeer();

    std::string describe() const override { return m_terminalPath; }

private:
    int openDescriptor() override;
    void afterClose() override;

    int m_peer = -1;
    std::string m_terminalPath;
};

} // namespace devengine
