/*
 * Checks PppProcess, which starts a program, reads its output on a watcher thread and passes
 * notices to a listener. Shell scripts run by /bin/sh print pppd-style lines and pick the exit
 * status. Also checks the PppSystem helpers: finding a running pppd, reading interface counters,
 * writing owner-only files and building pppd arguments. Those run against proc, run and net
 * folders built in a ScratchTree and set into PppPaths.
 */
#include "platform/dialup/PppProcess.h"
#include "platform/dialup/PppSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/stat.h>

using namespace platform::dialup;
namespace fs = std::filesystem;

namespace {

// Collects what a PppProcess reports from its watcher thread.
class Notices {
public:
    PppProcess::Listener listener()
    {
        // The listener runs on the watcher thread: it appends under the mutex and wakes any
        // waiting test thread. The callable points at this object, so each test declares Notices
        // before the PppProcess, which makes it outlive the process.
        return [this](const PppNotice& n) {
            std::lock_guard lock(m_mutex);
            m_notices.push_back(n);
            m_changed.notify_all();
        };
    }

    // Waits for the watcher to report an end (it reports one in any case).
    std::vector<PppNotice> untilEnded()
    {
        std::unique_lock lock(m_mutex);
        // Waits up to 30 seconds for the last notice to be Ended; on timeout it returns what has
        // arrived, so the checks fail instead of hanging.
        m_changed.wait_for(lock, std::chrono::seconds(30), [&] {
            return !m_notices.empty() && m_notices.back().kind == PppNotice::Kind::Ended;
        });
        return m_notices;
    }

    bool waitFor(PppNotice::Kind kind)
    {
        std::unique_lock lock(m_mutex);
        // Returns false if no notice of that kind has arrived within 30 seconds.
        return m_changed.wait_for(lock, std::chrono::seconds(30), [&] {
            for (const PppNotice& n : m_notices)
                if (n.kind == kind)
                    return true;
            return false;
        });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<PppNotice> m_notices;
};

class ScratchTree {
public:
    ScratchTree()
    {
        std::string pattern = ::testing::TempDir() + "dialup-XXXXXX";
        // mkdtemp replaces the XXXXXX inside pattern, so the buffer holds the created folder's
        // name afterwards.
        m_root = ::mkdtemp(pattern.data());
    }
    ~ScratchTree() { fs::remove_all(m_root); }
    fs::path operator/(const std::string& p) const { return m_root / p; }

private:
    fs::path m_root;
};

void write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    // Creates any missing parent folders first; the temporary ofstream is flushed and closed at
    // the end of the statement.
    std::ofstream(file, std::ios::binary) << text;
}

TEST(PppProcess, ReportsTheLinkFromOutputAndTheExitStatusOnce)
{
    Notices notices;
    PppProcess ppp(notices.listener());
    // The script prints an interface line, a local address line and a hangup line, then exits with
    // 16.
    ASSERT_EQ(ppp.Start("/bin/sh", {"-c", "echo 'Using interface ppp3'; echo 'local  IP address 10.9.8.7';"
                                          " echo 'Modem hangup'; exit 16"}),
              0);
    const auto seen = notices.untilEnded();
    std::vector<PppNotice> ups, ends;
    for (const PppNotice& n : seen) {
        if (n.kind == PppNotice::Kind::LinkUp)
            ups.push_back(n);
        if (n.kind == PppNotice::Kind::Ended)
            ends.push_back(n);
    }
    // The interface and address from two separate lines combine into exactly one LinkUp, and Ended
    // arrives once, carrying the exit status.
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].interface, "ppp3");
    EXPECT_EQ(ups[0].address, "10.9.8.7");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].exitStatus, 16);
    EXPECT_FALSE(ppp.Running());
}

TEST(PppProcess, TerminateEndsARunningPppd)
{
    Notices notices;
    PppProcess ppp(notices.listener());
    // The TERM trap kills the background sleep, prints a terminated line and exits with 5. Waiting
    // on the background job lets the shell run the trap as soon as the signal arrives.
    ASSERT_EQ(ppp.Start("/bin/sh", {"-c", "trap 'kill $!; echo Connection terminated.; exit 5' TERM;"
                                          " echo 'local  IP address 1.2.3.4'; sleep 600 & wait"}),
              0);
    // Terminate is sent only after LinkUp, so the script has installed its trap by then.
    ASSERT_TRUE(notices.waitFor(PppNotice::Kind::LinkUp));
    EXPECT_TRUE(ppp.Terminate());
    const auto seen = notices.untilEnded();
    EXPECT_EQ(seen.back().exitStatus, 5);
}

TEST(PppProcess, AProgramThatCannotRunIsReportedAtOnce)
{
    Notices notices;
    PppProcess ppp(notices.listener());
    // A program that cannot start gives a non-zero result at once, leaves nothing running, and
    // makes Terminate return false.
    EXPECT_NE(ppp.Start("/nonexistent/pppd", {}), 0);
    EXPECT_FALSE(ppp.Running());
    EXPECT_FALSE(ppp.Terminate());
}

TEST(PppSystem, FindsThePppdOfTheDataPortAndItsInterface)
{
    ScratchTree tree;
    PppPaths paths;
    paths.pppd = "/usr/sbin/pppd";
    paths.procRoot = tree / "proc";
    paths.runRoot = tree / "run";
    paths.netRoot = tree / "net";
    // The options file names the port in quotes. Pid 300 runs pppd with that file, so the port is
    // found only by reading the file. Pid 200 uses another port, and pid 400 is not pppd.
    write(tree / "options", "\"/dev/ttyUSB4\"\nnodetach\n");
    using namespace std::string_literals;
    write(tree / "proc/200/cmdline", "/usr/sbin/pppd\0/dev/ttyUSB1\0"s);
    write(tree / "proc/300/cmdline", "/usr/sbin/pppd\0call\0modemdesk\0file\0"s + (tree / "options").string() + "\0"s);
    write(tree / "proc/400/cmdline", "/usr/bin/bash\0/dev/ttyUSB4\0"s);
    // A self entry is also present, and it must not be taken for a match.
    write(tree / "proc/self/cmdline", "x\0"s);
    write(tree / "run/ppp0.pid", "200\n");
    // The ppp1 pid file holds the pid and then the interface name on the next line.
    write(tree / "run/ppp1.pid", "300\nppp1\n");
    // This transmit count is beyond the signed 32-bit range.
    write(tree / "net/ppp1/statistics/tx_bytes", "4290000001\n");
    write(tree / "net/ppp1/statistics/rx_bytes", "77\n");

    const auto found = FindRunningPppd(paths, "/dev/ttyUSB4");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pid, 300);
    EXPECT_EQ(found->interface, "ppp1");
    EXPECT_FALSE(FindRunningPppd(paths, "/dev/ttyUSB9"));

    const auto counters = ReadInterfaceCounters(paths, "ppp1");
    ASSERT_TRUE(counters);
    EXPECT_EQ(counters->sent, 4290000001u);
    EXPECT_EQ(counters->received, 77u);
    EXPECT_FALSE(ReadInterfaceCounters(paths, "ppp7"));
    // A name with a parent-folder part must give no counters rather than lead outside netRoot.
    EXPECT_FALSE(ReadInterfaceCounters(paths, "../ppp1"));
}

TEST(PppSystem, PrivateFilesAreForTheirOwnerOnly)
{
    ScratchTree tree;
    const fs::path file = tree / "data/ppp/options";
    // Writing twice checks that an existing file is replaced and stays 0600. The parent folders
    // are created on the way, and the nearest one must be 0700.
    ASSERT_TRUE(WritePrivateFile(file, "secret\n"));
    ASSERT_TRUE(WritePrivateFile(file, "password \"new\"\n"));
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(file.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "password \"new\"");
}

TEST(PppSystem, ArgumentsUseThePeerFileOfTheSetUpWhenItIsThere)
{
    ScratchTree tree;
    PppPaths paths;
    paths.peersDir = tree / "peers";
    // Without a peers/modemdesk file, the options file is passed followed by noauth. Once the file
    // exists, pppd is told to call that peer, then given the options file, without noauth.
    EXPECT_EQ(PppdArguments(paths, "/o"), (std::vector<std::string>{"file", "/o", "noauth"}));
    write(tree / "peers/modemdesk", "noauth\n");
    EXPECT_EQ(PppdArguments(paths, "/o"), (std::vector<std::string>{"call", "modemdesk", "file", "/o"}));
}

} // namespace
