/*
 * Creates a pseudo-terminal pair, sets its terminal side to raw mode at 115200 baud, and runs a
 * reader thread that passes every chunk the host writes to the receiver. The constructor either
 * gets as far as starting that thread or records an error and leaves the master closed, which is
 * what isOpen() reports. send writes to the master from the caller's thread. The destructor wakes
 * the reader through the stop pipe, joins it, then closes each descriptor still set.
 */
#include "modemsim/transport/PtyPort.h"

#include "platform/core/ThreadName.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace modemsim {

PtyPort::PtyPort(Receiver receiver) : m_receiver(std::move(receiver))
{
    // O_NOCTTY keeps the new pseudo-terminal from becoming this process's controlling terminal.
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0) {
        fail("posix_openpt");
        return;
    }
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        fail("grantpt/unlockpt");
        return;
    }
    // ptsname_r fills this buffer, unlike ptsname with its shared static one.
    char name[128];
    if (ptsname_r(m_master, name, sizeof name) != 0) {
        fail("ptsname");
        return;
    }
    m_path = name;
    // Terminal attributes are read and set on this side, before any host opens it.
    m_terminal = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (m_terminal < 0 || tcgetattr(m_terminal, &tio) != 0) {
        fail("open " + m_path);
        return;
    }
    cfmakeraw(&tio);
    cfsetispeed(&tio, B115200);
    cfsetospeed(&tio, B115200);
    // The stop pipe comes last, so a failure at any step leaves no thread running.
    if (tcsetattr(m_terminal, TCSANOW, &tio) != 0 || pipe2(m_stopPipe, O_CLOEXEC) != 0) {
        fail("raw mode");
        return;
    }
    m_thread = std::thread([this] {
        platform::nameThisThread("sim-port");
        run();
    });
}

PtyPort::~PtyPort()
{
    // The thread is joinable only when the constructor reached its end. Otherwise there is nothing
    // to wake.
    if (m_thread.joinable()) {
        const char stop = 1;
        // Any byte makes the pipe's read end ready, and run() treats that as the signal to return.
        [[maybe_unused]] ssize_t n = ::write(m_stopPipe[1], &stop, 1);
        m_thread.join();
    }
    for (int fd : {m_master, m_terminal, m_stopPipe[0], m_stopPipe[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool PtyPort::fail(const std::string& what)
{
    m_error = what + ": " + std::strerror(errno);
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
    return false;
}

bool PtyPort::send(std::string_view bytes)
{
    if (m_master < 0)
        return false;
    while (!bytes.empty()) {
        // write may take fewer bytes than asked, so the rest is retried. EINTR just retries, and a
        // zero or any other error counts as a broken port.
        const ssize_t n = ::write(m_master, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void PtyPort::run()
{
    char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
        // A timeout of -1 waits without limit. Only data, the stop pipe or an error wakes the
        // thread.
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The stop pipe is checked before data, so pending input never delays shutdown.
        if (fds[1].revents)
            return;
        if (fds[0].revents & POLLIN) {
            // Zero-length reads and EINTR, EAGAIN and EIO are passed over and polling goes on. Any
            // other read error ends the thread.
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0)
                m_receiver(std::string_view(buffer, static_cast<std::size_t>(n)));
            else if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EIO)
                return;
        }
    }
}

} // namespace modemsim
