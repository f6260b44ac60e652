// A stand-in for pppd on machines without kernel PPP. It reads the options file it is given
// the way pppd does, refuses one that others may read, runs the connect command (chat) with
// the data port on its standard input and output, and then acts as a link that is up: its
// interface is a directory of counter files under $MODEMDESK_STANDIN_NET that the test moves,
// with a pid file under $MODEMDESK_STANDIN_RUN. It ends with pppd's exit statuses: 5 on
// SIGTERM, SIGHUP or SIGINT, 16 when the modem drops the carrier, 8 when the script fails.
#include "tests/support/PppWords.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <string>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string env(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

void writeNumber(const fs::path& file, const char* value)
{
    std::ofstream(file) << value << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    std::string optionsFile;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "file")
            optionsFile = argv[i + 1];
    struct stat st{};
    if (optionsFile.empty() || ::stat(optionsFile.c_str(), &st) != 0) {
        say("pppd: no options file");
        return 2;
    }
    if ((st.st_mode & 077) != 0) {
        say("pppd: " + optionsFile + " may be read by others");
        return 2;
    }
    std::ifstream in(optionsFile);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<std::string> words = test_support::PppWords(text);
    std::string device;
    std::string connect;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "connect" && i + 1 < words.size())
            connect = words[++i];
        else if (words[i] == "user" || words[i] == "password" || words[i] == "ipparam" ||
                 words[i] == "lcp-echo-interval" || words[i] == "lcp-echo-failure")
            ++i;
        else if (!words[i].empty() && words[i][0] == '/' && device.empty())
            device = words[i];
    }

    sigset_t signals;
    sigemptyset(&signals);
    for (int s : {SIGTERM, SIGHUP, SIGINT})
        sigaddset(&signals, s);
    sigprocmask(SIG_BLOCK, &signals, nullptr);

    const int port = ::open(device.c_str(), O_RDWR | O_NOCTTY);
    if (port < 0) {
        say("pppd: Failed to open " + device);
        return 7;
    }
    termios raw{};
    if (::tcgetattr(port, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(port, TCSANOW, &raw);
    }
    const pid_t script = ::fork();
    if (script == 0) {
        sigprocmask(SIG_UNBLOCK, &signals, nullptr);
        ::dup2(port, 0);
        ::dup2(port, 1);
        ::execl("/bin/sh", "sh", "-c", connect.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(script, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        say("Connect script failed");
        return 8;
    }
    const std::string interface = env("MODEMDESK_STANDIN_IFACE", "ppp0");
    const fs::path stats = fs::path(env("MODEMDESK_STANDIN_NET", "/tmp")) / interface / "statistics";
    const fs::path pidFile = fs::path(env("MODEMDESK_STANDIN_RUN", "/tmp")) / (interface + ".pid");
    say("Serial connection established.");
    say("Using interface " + interface);
    say("Connect: " + interface + " <--> " + device);
    fs::create_directories(stats);
    if (!fs::exists(stats / "tx_bytes")) {
        writeNumber(stats / "tx_bytes", "0");
        writeNumber(stats / "rx_bytes", "0");
    }
    writeNumber(pidFile, std::to_string(::getpid()).c_str());
    say("local  IP address 10.64.64.1");
    say("remote IP address 10.64.64.64");

    const int sfd = ::signalfd(-1, &signals, 0);
    int exitStatus = 0;
    std::string heard;
    while (exitStatus == 0) {
        pollfd fds[2] = {{sfd, POLLIN, 0}, {port, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        if (fds[0].revents) {
            signalfd_siginfo info{};
            [[maybe_unused]] ssize_t n = ::read(sfd, &info, sizeof info);
            say("Terminating on signal " + std::to_string(info.ssi_signo));
            // A real pppd hangs up by dropping DTR; a pseudo-terminal has none, so escape
            // from data mode and hang up the way a terminal user would.
            const char hangUp[] = "+++ATH\r";
            [[maybe_unused]] ssize_t w = ::write(port, hangUp, sizeof hangUp - 1);
            exitStatus = 5;
        } else if (fds[1].revents) {
            char buffer[256];
            const ssize_t n = ::read(port, buffer, sizeof buffer);
            if (n > 0)
                heard.append(buffer, std::size_t(n));
            if (n <= 0 || heard.find("NO CARRIER") != std::string::npos) {
                say("Modem hangup");
                exitStatus = 16;
            }
        }
    }
    say("Connection terminated.");
    fs::remove_all(stats.parent_path());
    fs::remove(pidFile);
    return exitStatus;
}
