#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace platform {
namespace {

// Only letters, digits, '-', '_' and '.' reach the file name, so the name cannot leave the folder.
std::string sanitisedFileName(const std::string& mutexName)
{
    std::string name;
    for (char c : mutexName) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                          || c == '-' || c == '_' || c == '.';
        name += safe ? c : '_';
    }
    return (name.empty() ? "_" : name) + ".lock";
}

std::filesystem::path lockFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && std::filesystem::is_directory(runtime))
        return runtime;
    return std::filesystem::temp_directory_path();
}

} // namespace

SingleInstanceLock::SingleInstanceLock(const std::string& mutexName)
    : m_path((lockFolder() / sanitisedFileName(mutexName)).string())
{
}

SingleInstanceLock::~SingleInstanceLock()
{
    release();
}

SingleInstanceLock::Outcome SingleInstanceLock::acquire()
{
    if (m_fd >= 0)
        return Outcome::Acquired;
    m_error.clear();
    const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_error = std::strerror(errno);
        return Outcome::Unusable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Outcome::HeldElsewhere;
        m_error = std::strerror(error);
        return Outcome::Unusable;
    }
    m_fd = fd;
    return Outcome::Acquired;
}

void SingleInstanceLock::release()
{
    if (m_fd < 0)
        return;
    // Closing the descriptor drops the lock; the file stays, so no other process can be left
    // holding a lock on a file that was unlinked under it.
    ::close(m_fd);
    m_fd = -1;
}

} // namespace platform
