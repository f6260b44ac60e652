#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace platform::dialup {

// Where the dial-up looks on this machine; tests point every path at a scratch tree.
struct PppPaths {
    std::string pppd = "/usr/sbin/pppd";
    std::string chat = "/usr/sbin/chat";
    // The one-time set-up's peer file; `call modemdesk` when it is there.
    std::string peerName = "modemdesk";
    std::string peersDir = "/etc/ppp/peers";
    std::string netRoot = "/sys/class/net";  // <interface>/statistics/{tx,rx}_bytes
    std::string runRoot = "/run";            // pppd's <interface>.pid files
    std::string procRoot = "/proc";
};

// pppd's arguments for one options file: the one-time set-up's peer file gives a user who is
// not root the options only root may set; without it (root) noauth is passed directly.
std::vector<std::string> PppdArguments(const PppPaths& paths, const std::string& optionsFile);

// Writes a file readable and writable by its owner only (0600), in a directory that only its
// owner can enter (0700), replacing an old one in one step. False when it could not.
bool WritePrivateFile(const std::string& path, const std::string& text);

// Bytes through an interface, as the kernel counts them.
struct InterfaceCounters {
    std::uint64_t sent = 0;
    std::uint64_t received = 0;
};

// Nothing when the interface is not there.
std::optional<InterfaceCounters> ReadInterfaceCounters(const PppPaths& paths, const std::string& interface);

// A pppd that carries a link over a data port.
struct RunningPppd {
    pid_t pid = 0;
    std::string interface;
};

// The pppd whose command line or options file names dataPort and that has brought its
// interface up (pppd's <interface>.pid file holds its process id).
std::optional<RunningPppd> FindRunningPppd(const PppPaths& paths, const std::string& dataPort);

} // namespace platform::dialup
