/*
 * Reads and writes the system state around pppd: the argument list for a run, private files, byte
 * counters under netRoot, and pppd processes found under procRoot. FindRunningPppd matches a
 * process by its program name and by the data port named in its arguments or options file. It then
 * takes the interface from a ppp*.pid file under runRoot.
 */
#include "platform/dialup/PppSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace platform::dialup {

namespace fs = std::filesystem;

namespace {

std::optional<std::uint64_t> readNumber(const fs::path& file)
{
    std::ifstream in(file);
    std::uint64_t value = 0;
    // A missing file, or text that does not start with a number, gives nullopt.
    if (!(in >> value))
        return std::nullopt;
    return value;
}

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> commandLine(const fs::path& procDir)
{
    std::vector<std::string> args;
    const std::string raw = readAll(procDir / "cmdline");
    std::size_t start = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\0') {
            // Each argument in cmdline ends with a zero byte; bytes after the last zero are not
            // kept.
            args.push_back(raw.substr(start, i - start));
            start = i + 1;
        }
    }
    return args;
}

bool namesPort(const std::vector<std::string>& args, const std::string& dataPort)
{
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == dataPort)
            return true;
        // An options file of its user: read it when we may.
        if (args[i] == "file" && i + 1 < args.size()) {
            // The port is matched in double quotes, the form BuildPeerFiles writes it in. An
            // unreadable file reads as empty and matches nothing.
            const std::string options = readAll(args[i + 1]);
            if (options.find("\"" + dataPort + "\"") != std::string::npos)
                return true;
        }
    }
    return false;
}

std::optional<std::string> interfaceOf(const PppPaths& paths, pid_t pid)
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(paths.runRoot, ec)) {
        const fs::path p = entry.path();
        if (p.extension() != ".pid" || p.stem().string().rfind("ppp", 0) != 0)
            continue;
        if (readNumber(p) == std::uint64_t(pid))
            return p.stem().string();
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> PppdArguments(const PppPaths& paths, const std::string& optionsFile)
{
    std::error_code ec;
    // When the peer file exists it is called, and the options file adds to it. Without one, noauth
    // is passed.
    if (fs::exists(fs::path(paths.peersDir) / paths.peerName, ec))
        return {"call", paths.peerName, "file", optionsFile};
    return {"file", optionsFile, "noauth"};
}

bool WritePrivateFile(const std::string& path, const std::string& text)
{
    const fs::path target(path);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // The folder is limited to its owner; if that fails, nothing is written.
    if (::chmod(target.parent_path().c_str(), 0700) != 0)
        return false;
    const std::string temp = path + ".new";
    ::unlink(temp.c_str());
    // O_EXCL and O_NOFOLLOW refuse any file or symbolic link still at the temporary name. fchmod
    // then sets exactly 0600 whatever the umask.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0600) == 0;
    std::size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // Partial writes continue from done. A write of 0 or an error stops the loop, and the
        // temporary is discarded.
        ok = n > 0;
        done += ok ? std::size_t(n) : 0;
    }
    // fsync and close run even after a failed write, and the data reaches disk before the rename
    // puts it in place.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temp.c_str());
    return false;
}

std::optional<InterfaceCounters> ReadInterfaceCounters(const PppPaths& paths, const std::string& interface)
{
    // A slash would reach outside the interface's folder under netRoot.
    if (interface.empty() || interface.find('/') != std::string::npos)
        return std::nullopt;
    const fs::path stats = fs::path(paths.netRoot) / interface / "statistics";
    const auto sent = readNumber(stats / "tx_bytes");
    const auto received = readNumber(stats / "rx_bytes");
    if (!sent || !received)
        return std::nullopt;
    return InterfaceCounters{*sent, *received};
}

std::optional<RunningPppd> FindRunningPppd(const PppPaths& paths, const std::string& dataPort)
{
    const std::string pppdName = fs::path(paths.pppd).filename().string();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(paths.procRoot, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::vector<std::string> args = commandLine(entry.path());
        if (args.empty() || fs::path(args[0]).filename() != pppdName || !namesPort(args, dataPort))
            continue;
        const pid_t pid = pid_t(std::stol(name));
        // A matching pppd without a pid file is skipped; the first one with a pid file is
        // returned.
        if (auto interface = interfaceOf(paths, pid))
            return RunningPppd{pid, *interface};
    }
    return std::nullopt;
}

} // namespace platform::dialup
