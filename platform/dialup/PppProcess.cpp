/*
 * Runs or adopts one pppd and watches it on its own thread. Start spawns pppd with its output on a
 * pipe, and Adopt takes the id of a running one. Both open a pidfd for Watch, which polls the wake
 * pipe, the pidfd and the output. Watch parses output lines into Line and LinkUp notices, and at
 * the end drains the rest, reaps a child and sends Ended. StopWatcher wakes Watch to return
 * without Ended.
 */
#include "platform/dialup/PppProcess.h"

#include "platform/core/ThreadName.h"

#include "platform/dialup/PppOutput.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::dialup {

namespace {

int openPidFd(pid_t pid)
{
    return int(::syscall(SYS_pidfd_open, pid, 0));
}

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

PppProcess::PppProcess(Listener listener) : m_listener(std::move(listener))
{
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC) == 0) {
        m_wakeRead = wake[0];
        m_wakeWrite = wake[1];
    }
}

PppProcess::~PppProcess()
{
    StopWatcher();
    closeFd(m_wakeRead);
    closeFd(m_wakeWrite);
}

void PppProcess::StopWatcher()
{
    if (!m_watcher.joinable())
        return;
    const char stop = 1;
    // One byte makes fds[0] readable. Watch then leaves its loop with stopped set and sends no
    // Ended.
    [[maybe_unused]] const ssize_t n = ::write(m_wakeWrite, &stop, 1);
    m_watcher.join();
}

int PppProcess::Start(const std::string& program, const std::vector<std::string>& args)
{
    if (m_running)
        return EBUSY;
    if (m_watcher.joinable())
        m_watcher.join();
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return errno;
    std::vector<std::string> argvText;
    argvText.push_back(program);
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvText)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdin reads /dev/null, and stdout and stderr both go to the pipe's write end. The original
    // pipe ends close at exec.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    pid_t pid = 0;
    // posix_spawn takes program as a path, with no PATH search. argv points into argvText, which
    // outlives the call.
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return rc;
    }
    // This may be -1. Watch then learns of the end only from end of file on the output.
    const int pidFd = openPidFd(pid);
    m_pid = pid;
    m_running = true;
    m_watcher = std::thread([this, fd = out[0], pidFd] {
        nameThisThread("md-pppd-watch");
        Watch(fd, pidFd, true, {});
    });
    return 0;
}

bool PppProcess::Adopt(pid_t pid, const std::string& interface, const std::string& address)
{
    if (m_running)
        return false;
    if (m_watcher.joinable())
        m_watcher.join();
    const int pidFd = openPidFd(pid);
    if (pidFd < 0)
        return false;
    m_pid = pid;
    m_running = true;
    PppNotice up;
    up.kind = PppNotice::Kind::LinkUp;
    up.interface = interface;
    up.address = address;
    // LinkUp is sent at once on the caller's thread, since an adopted link is already up.
    m_listener(up);
    m_watcher = std::thread([this, pidFd, interface] {
        nameThisThread("md-pppd-watch");
        Watch(-1, pidFd, false, interface);
    });
    return true;
}

bool PppProcess::Terminate()
{
    // m_pid > 0 keeps kill from signalling the whole process group, which it does for pid 0.
    return m_running && m_pid > 0 && ::kill(m_pid, SIGTERM) == 0;
}

void PppProcess::Watch(int outputFd, int pidFd, bool child, std::string interface)
{
    std::string pending;
    std::string address;
    bool ended = false;
    bool stopped = false;
    auto handleLine = [&](const std::string& text) {
        m_listener(PppNotice{PppNotice::Kind::Line, text, {}, {}, -1});
        const PppLine line = ParsePppLine(text);
        if (line.kind == PppLine::Kind::Interface) {
            interface = line.value;
        } else if (line.kind == PppLine::Kind::LocalAddress) {
            address = line.value;
            m_listener(PppNotice{PppNotice::Kind::LinkUp, {}, interface, address, -1});
        }
    };
    auto drain = [&](bool toEnd) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(outputFd, buffer, sizeof buffer);
            // Returns true when the output is finished: end of file, or a read error in a
            // single-read call. In a draining call, an error such as EAGAIN just stops the loop. A
            // single-read call handles one chunk and returns to poll.
            if (n <= 0)
                return n == 0 || !toEnd;
            pending.append(buffer, std::size_t(n));
            for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
                handleLine(pending.substr(0, nl));
                pending.erase(0, nl + 1);
            }
            if (!toEnd)
                return false;
        }
    };
    while (!ended && !stopped) {
        pollfd fds[3] = {{m_wakeRead, POLLIN, 0}, {pidFd, POLLIN, 0}, {outputFd, POLLIN, 0}};
        // Without output only the wake pipe and pidfd are polled. poll waits with no timeout and
        // restarts after a signal.
        const nfds_t count = outputFd >= 0 ? 3 : 2;
        if (::poll(fds, count, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents)
            stopped = true;
        // Output is read before the end is noted, so lines that arrive with the exit are still
        // parsed.
        if (outputFd >= 0 && fds[2].revents && drain(false))
            closeFd(outputFd);
        if (fds[1].revents)
            ended = true;
        // With neither fd left there is nothing to wait on, so the run counts as ended.
        if (pidFd < 0 && outputFd < 0)
            ended = true;
    }
    int status = -1;
    if (ended) {
        if (outputFd >= 0) {
            ::fcntl(outputFd, F_SETFL, O_NONBLOCK);
            drain(true);
        }
        if (!pending.empty())
            handleLine(pending);
        if (child) {
            int raw = 0;
            if (::waitpid(m_pid, &raw, 0) == m_pid)
                status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 1;
        }
    }
    closeFd(outputFd);
    closeFd(pidFd);
    if (ended) {
        // m_running is cleared before Ended, so Running() is already false when the listener hears
        // it.
        m_running = false;
        m_listener(PppNotice{PppNotice::Kind::Ended, {}, interface, address, status});
    }
}

} // namespace platform::dialup
