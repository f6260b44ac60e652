#pragma once

#include <QObject>

#include <csignal>
#include <memory>

class QSocketNotifier;

namespace platform {

// Owns the handling of SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C, a closed terminal)
// while it lives: the signal is only noted by its handler and reported as Requested on the UI
// thread's event loop, where the program can close in order. One instance at a time.
class TerminationSignals final : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void Requested(int signal);

private:
    void ReadSignals();

    int m_fds[2] = {-1, -1};  // the handler writes to [0], the loop reads [1]
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_previous[3] {};
};

} // namespace platform
