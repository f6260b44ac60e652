#pragma once

#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <string>

namespace testsupport {

// A terminal port (a pseudo-terminal's slave) held open by another process, as a terminal
// program or ModemManager holds a modem's AT port. The child process opens the port by its
// path and keeps it until the holder is destroyed.
class HeldPort {
public:
    HeldPort()
    {
        int slave = -1;
        char name[256] = {};
        if (::openpty(&m_master, &slave, name, nullptr, nullptr) != 0)
            return;
        ::close(slave);
        m_path = name;
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            // Only async-signal-safe calls here: the test process has other threads.
            const int fd = ::open(name, O_RDWR | O_NOCTTY);
            const char opened = fd >= 0 ? 1 : 0;
            [[maybe_unused]] auto n = ::write(ready[1], &opened, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char opened = 0;
        m_held = m_child > 0 && ::read(ready[0], &opened, 1) == 1 && opened == 1;
        ::close(ready[0]);
    }
    ~HeldPort()
    {
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            ::waitpid(m_child, nullptr, 0);
        }
        if (m_master >= 0)
            ::close(m_master);
    }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;

    bool held() const { return m_held; }
    const std::string& path() const { return m_path; }

private:
    int m_master = -1;
    pid_t m_child = -1;
    bool m_held = false;
    std::string m_path;
};

} // namespace testsupport
