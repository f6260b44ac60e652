#pragma once

#include <string>

namespace platform {

// Holds the process-wide lock that keeps a second copy of the program from running: an exclusive
// lock on a file in $XDG_RUNTIME_DIR (or the temp folder) named after the caller's mutex name.
// The system drops the lock when the process ends, however it ends.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const std::string& mutexName);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    enum class Outcome {
        Acquired,        // this object holds the lock now (also when it already held it)
        HeldElsewhere,   // another process holds it
        Unusable,        // the lock file cannot be opened or locked; error() says why
    };
    Outcome acquire();
    bool tryAcquire() { return acquire() == Outcome::Acquired; }
    // Why the last acquire found the lock file unusable.
    const std::string& error() const { return m_error; }
    void release();

    const std::string& lockFilePath() const { return m_path; }

private:
    std::string m_path;
    std::string m_error;
    int m_fd = -1;
};

} // namespace platform
