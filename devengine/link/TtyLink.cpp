/*
 * Opens the serial path for FdLink: non-blocking, refusing a port that another visible process
 * holds, marking it exclusive, setting raw 8N1 at 115200 baud and dropping queued bytes. m_problem
 * and m_holder keep the reason the last attempt failed, for problem() and holder().
 */
#include "devengine/link/TtyLink.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace devengine {

TtyLink::TtyLink(std::string path) : m_path(std::move(path)) {}

TtyLink::~TtyLink()
{
    close();
}

int TtyLink::openDescriptor()
{
    // Cleared on every attempt, so an old reason never outlives a later success.
    m_problem = PortProblem::None;
    m_holder.clear();
    int fd = ::open(m_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_problem = problemOfOpenError(errno);
        if (m_problem == PortProblem::Busy)
            m_holder = otherHolderOf(m_path).value_or(std::string());
        return -1;
    }
    // An exclusive hold does not stop a privileged opener, so look for other holders too.
    if (auto other = otherHolderOf(m_path)) {
        ::close(fd);
        m_problem = PortProblem::Busy;
        m_holder = *other;
        return -1;
    }
    ::ioctl(fd, TIOCEXCL);
    termios tio{};
    // A termios failure returns -1 with m_problem still None.
    if (::tcgetattr(fd, &tio) != 0) {
        ::close(fd);
        return -1;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, B115200);
    ::cfsetospeed(&tio, B115200);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        ::close(fd);
        return -1;
    }
    ::tcflush(fd, TCIOFLUSH);
    return fd;
}

} // namespace devengine
