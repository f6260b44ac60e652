#pragma once

#include <string>
#include <string_view>

namespace platform::dialup {

// What one line of pppd's log output tells.
struct PppLine {
    enum class Kind {
        Other,
        ScriptDone,    // the chat script ran, the modem answered CONNECT
        Interface,     // the ppp interface exists: "Using interface ppp0", "Connect: ppp0 <--> ..."
        LocalAddress,  // IPCP is up: the link carries IP
        Terminated,    // "Connection terminated." / "Modem hangup"
    };
    Kind kind = Kind::Other;
    std::string value;  // the interface name or the address
};

PppLine ParsePppLine(std::string_view line);

} // namespace platform::dialup
