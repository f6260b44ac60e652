#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace platform::dialup {

// What a pppd run reports, from its watcher thread.
struct PppNotice {
    enum class Kind {
        Line,    // one line of pppd's output (progress)
        LinkUp,  // IP runs over the interface: interface and address are set
        Ended,   // pppd is gone: exitStatus is pppd's, or -1 when unknown (not our child)
    };
    Kind kind = Kind::Line;
    std::string line;
    std::string interface;
    std::string address;
    int exitStatus = -1;
};

// One pppd: started as our child with its output read line by line, or adopted by process id
// when it runs already. A watcher thread waits (in poll, never spinning) on pppd's output and
// on its end, and reports each step through the listener; Ended comes exactly once.
class PppProcess {
public:
    using Listener = std::function<void(const PppNotice&)>;

    explicit PppProcess(Listener listener);
    ~PppProcess();
    PppProcess(const PppProcess&) = delete;
    PppProcess& operator=(const PppProcess&) = delete;

    // Starts program with args (no shell). 0, or the errno why it could not run.
    int Start(const std::string& program, const std::vector<std::string>& args);
    // Watches a pppd that runs already; its link is up on interface. False when it is gone.
    bool Adopt(pid_t pid, const std::string& interface, const std::string& address);
    // Asks pppd to end the connection (SIGTERM); false when there is no pppd to ask.
    bool Terminate();
    bool Running() const { return m_running; }
    pid_t Pid() const { return m_pid; }

private:
    void Watch(int outputFd, int pidFd, bool child, std::string interface);
    void StopWatcher();

    Listener m_listener;
    std::thread m_watcher;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    pid_t m_pid = 0;
    std::atomic<bool> m_running{false};
};

} // namespace platform::dialup
