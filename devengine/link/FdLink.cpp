/*
 * Runs a terminal descriptor behind the Link interface. open() gets the descriptor from the
 * subclass, makes a non-blocking wake pipe and starts one reader thread, which polls both and
 * passes each chunk it reads to the data handler. close() writes a byte to the pipe to stop that
 * thread, joins it, then closes all three descriptors and calls afterClose(). m_mutex guards the
 * descriptors and the thread; m_handlerMutex guards the handlers and the once-only closed report
 * and is held while a handler runs. Writes run on the caller's thread under m_mutex.
 */
#include "devengine/link/FdLink.h"

#include "platform/core/ThreadName.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace devengine {
namespace {

// How long a write may wait for the port to take more bytes before the write fails.
constexpr int kWriteStallMs = 2000;

} // namespace

// The subclass part is already destroyed when this runs, so afterClose() resolves to FdLink's
// empty one here. Subclass cleanup happens only when the subclass destructor closes first.
FdLink::~FdLink()
{
    // Subclasses close in their own destructors; this only guards against a forgotten close.
    close();
}

bool FdLink::open()
{
    std::lock_guard lock(m_mutex);
    // On an already open link this returns true and changes nothing.
    if (m_fd >= 0)
        return true;
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    // The pipe is made first, so a failed openDescriptor() only has the pipe to undo.
    int fd = openDescriptor();
    if (fd < 0) {
        ::close(wake[0]);
        ::close(wake[1]);
        return false;
    }
    m_fd = fd;
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    {
        std::lock_guard handlerLock(m_handlerMutex);
        // Reset so that a link reopened after its port vanished can report closing again.
        m_closedReported = false;
    }
    // readLoop starts by taking m_mutex, which open() holds until it returns, so the reader only
    // reads m_fd and the wake end after they are fully stored.
    m_reader = std::thread([this] {
        platform::nameThisThread("md-port-reader");
        readLoop();
    });
    return true;
}

void FdLink::close()
{
    std::thread reader;
    {
        std::lock_guard lock(m_mutex);
        if (m_fd < 0)
            return;
        // The byte makes the wake end readable to the reader's poll. The pipe is non-blocking, so
        // this write cannot hang.
        char stop = 1;
        [[maybe_unused]] auto n = ::write(m_wakeWrite, &stop, 1);
        // The thread is moved out under the lock but joined outside it: a reader still waiting for
        // m_mutex at its start would otherwise never finish.
        reader = std::move(m_reader);
    }
    if (reader.joinable()) {
        // A handler calling close() on the reader thread would make join() wait on itself, so the
        // thread is detached instead.
        if (reader.get_id() == std::this_thread::get_id())
            reader.detach();
        else
            reader.join();
    }
    // The descriptors are closed only after the join, so a joined reader is no longer polling
    // them.
    std::lock_guard lock(m_mutex);
    ::close(m_fd);
    ::close(m_wakeRead);
    ::close(m_wakeWrite);
    m_fd = m_wakeRead = m_wakeWrite = -1;
    // Runs with m_mutex held and m_fd already -1.
    afterClose();
}

bool FdLink::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_fd >= 0;
}

bool FdLink::write(const std::string& data)
{
    // The lock is held for the whole write, so two callers' bytes never interleave and close()
    // waits for a write in progress.
    std::lock_guard lock(m_mutex);
    if (m_fd < 0)
        return false;
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(m_fd, data.data() + done, data.size() - done);
        if (n > 0) {
            // A short write just advances: a 10-byte command taken as 4 bytes and then 6 finishes
            // in two rounds.
            done += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A full output buffer on the non-blocking descriptor gives EAGAIN. poll then waits up to
        // kWriteStallMs for room, and a timeout, a poll error, POLLERR or POLLHUP fails the write.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{m_fd, POLLOUT, 0};
            if (::poll(&p, 1, kWriteStallMs) > 0 && !(p.revents & (POLLERR | POLLHUP)))
                continue;
        }
        // Reached on a zero return or any other errno. Bytes already written stay sent.
        return false;
    }
    return true;
}

void FdLink::setDataHandler(DataHandler handler)
{
    std::lock_guard lock(m_handlerMutex);
    m_onData = std::move(handler);
}

void FdLink::setClosedHandler(ClosedHandler handler)
{
    std::lock_guard lock(m_handlerMutex);
    m_onClosed = std::move(handler);
}

void FdLink::readLoop()
{
    int fd;
    int wake;
    {
        // Copied once; close() leaves these descriptors open until this thread has been joined.
        std::lock_guard lock(m_mutex);
        fd = m_fd;
        wake = m_wakeRead;
    }
    char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
        int ready = ::poll(fds, 2, -1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            reportClosed();
            return;
        }
        // The wake end is checked before data, so bytes pending when close() asks are dropped.
        if (fds[1].revents)
            return;  // close() asked us to stop
        if (fds[0].revents & POLLIN) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                // setDataHandler waits while this handler runs. buffer is reused by the next read,
                // so the handler must copy whatever it keeps.
                std::lock_guard lock(m_handlerMutex);
                if (m_onData)
                    m_onData(buffer, std::size_t(n));
                continue;
            }
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            reportClosed();  // EIO or end of file: the port is gone
            return;
        }
        // Reached only without POLLIN, so data pending at a hang-up is read first and the closing
        // is reported once the read gives end of file or an error.
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            reportClosed();
            return;
        }
    }
}

void FdLink::reportClosed()
{
    std::lock_guard lock(m_handlerMutex);
    if (m_closedReported)
        return;
    // Set before the handler runs, so each open reports closing at most once. The handler holds
    // m_handlerMutex, so it must not set handlers.
    m_closedReported = true;
    if (m_onClosed)
        m_onClosed();
}

} // namespace devengine
