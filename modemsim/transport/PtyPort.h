#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace modemsim {

// Owns one pseudo-terminal pair standing for a port of the card: the terminal side (its path
// is what a host opens) in raw mode, and a thread that reads what the host writes.
class PtyPort {
public:
    using Receiver = std::function<void(std::string_view bytes)>;

    // Opens a new pseudo-terminal; check isOpen() and error().
    explicit PtyPort(Receiver receiver);
    ~PtyPort();

    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    bool isOpen() const { return m_master >= 0; }
    const std::string& path() const { return m_path; }
    const std::string& error() const { return m_error; }

    // Sends bytes to the host; false once the port is broken.
    bool send(std::string_view bytes);

private:
    void run();
    bool fail(const std::string& what);

    Receiver m_receiver;
    int m_master = -1;
    // Kept open so that the port stays usable while no host has it open.
    int m_terminal = -1;
    int m_stopPipe[2] = {-1, -1};
    std::string m_path;
    std::string m_error;
    std::thread m_thread;
};

} // namespace modemsim
