/*
 * Makes a fresh pseudo-terminal pair on each open. The slave side, set to raw mode, goes to FdLink
 * as the descriptor, and the master side is kept as the peer. afterClose() closes the peer once
 * FdLink has closed its side.
 */
#include "devengine/link/PtyLink.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace devengine {

PtyLink::PtyLink() = default;

PtyLink::~PtyLink()
{
    // Closing here, while PtyLink is still whole, lets afterClose() reach closePeer(); FdLink's
    // later close() then returns at once.
    close();
}

void PtyLink::closePeer()
{
    if (m_peer >= 0) {
        ::close(m_peer);
        m_peer = -1;
    }
}

int PtyLink::openDescriptor()
{
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return -1;
    char name[128];
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0
        || ::ptsname_r(master, name, sizeof name) != 0) {
        ::close(master);
        return -1;
    }
    // Opened non-blocking, which FdLink::write's EAGAIN wait relies on.
    int terminal = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (terminal < 0) {
        ::close(master);
        return -1;
    }
    // Raw mode keeps echo and line editing from altering bytes. The return values of these calls
    // are not checked.
    termios tio{};
    ::tcgetattr(terminal, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(terminal, TCSANOW, &tio);
    m_peer = master;
    m_terminalPath = name;
    return terminal;
}

void PtyLink::afterClose()
{
    closePeer();
}

} // namespace devengine
