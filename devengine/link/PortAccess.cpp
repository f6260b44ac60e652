/*
 * Helps explain a port that cannot be opened. otherHolderOf walks every numeric directory under
 * procRoot and the entries of its fd folder, looking for a character device with the same device
 * number as path. problemOfOpenError maps an open() errno to a PortProblem.
 */
#include "devengine/link/PortAccess.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace devengine {

namespace fs = std::filesystem;

std::optional<std::string> otherHolderOf(const std::string& path, const std::string& procRoot)
{
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0 || !S_ISCHR(target.st_mode))
        return std::nullopt;
    const std::string self = std::to_string(::getpid());
    std::error_code ec;
    for (const fs::directory_entry& process : fs::directory_iterator(procRoot, ec)) {
        const std::string pid = process.path().filename().string();
        // This process is skipped so that its own descriptor on the port never counts. Entries
        // with any non-digit are not processes.
        if (pid == self || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code fdError;
        // fd folders of processes this one may not inspect fail to open; fdError swallows that,
        // and the loop simply finds nothing there.
        for (const fs::directory_entry& fd : fs::directory_iterator(process.path() / "fd", fdError)) {
            struct stat held {};
            // Comparing st_rdev matches the device through any name, such as a symlink to the same
            // tty.
            if (::stat(fd.path().c_str(), &held) != 0 || !S_ISCHR(held.st_mode)
                || held.st_rdev != target.st_rdev)
                continue;
            std::string name;
            std::getline(std::ifstream(process.path() / "comm"), name);
            // The first holder found wins; an empty or unreadable comm gives its pid instead.
            return name.empty() ? pid : name;
        }
    }
    return std::nullopt;
}

PortProblem problemOfOpenError(int error)
{
    switch (error) {
    case EBUSY: return PortProblem::Busy;
    case EACCES:
    case EPERM: return PortProblem::NoPermission;
    default: return PortProblem::None;
    }
}

} // namespace devengine
