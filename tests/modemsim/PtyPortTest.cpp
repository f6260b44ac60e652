/*
 * Drives CardPorts end to end through real terminal devices. The ports are opened on a simulated
 * card, and their paths are cut out of the text report that open() fills in. Each exchange writes
 * an AT line to a path and compares everything read back, echo included. The second test checks
 * that unplug plus close removes the device path, and that reopening fails until the card is
 * plugged back.
 */
#include "modemsim/transport/CardPorts.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace modemsim {
namespace {

// Opens a port's terminal as a host would, sends a line and reads until `until` arrives.
std::string exchange(const std::string& path, const std::string& line, const std::string& until)
{
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return "(cannot open)";
    std::string got;
    if (::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
        char buffer[256];
        // The loop reads until the marker appears. A read of zero or an error ends it early, and
        // the partial text is returned for the comparison to show.
        while (got.find(until) == std::string::npos) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return got;
}

std::string portPath(const std::string& report, const std::string& label)
{
    // Takes the text after label up to the next newline. For example, "control port X\n" with
    // label "control port " yields "X".
    const std::size_t at = report.find(label);
    const std::size_t end = report.find('\n', at);
    return report.substr(at + label.size(), end - at - label.size());
}

TEST(CardPorts, ControlAndDataPortsAnswerOverTerminals)
{
    SimulatedCard card("ready");
    CardPorts ports(card, "");
    std::string report;
    ASSERT_TRUE(ports.open(&report)) << report;
    EXPECT_EQ(exchange(portPath(report, "control port "), "ATE0;+CSQ\r", "OK\r\n"),
              "ATE0;+CSQ\r\r\n+CSQ: 20,99\r\n\r\nOK\r\n");
    EXPECT_EQ(exchange(portPath(report, "data port "), "ATD*99#\r", "CONNECT 7200000\r\n"),
              "ATD*99#\r\r\nCONNECT 7200000\r\n");
}

TEST(CardPorts, PulledCardTakesItsPortsAway)
{
    SimulatedCard card("ready");
    CardPorts ports(card, "");
    std::string report;
    ASSERT_TRUE(ports.open(&report));
    const std::string control = portPath(report, "control port ");
    card.unplug();
    ports.close();
    // A non-zero access() result shows that the control device path is gone after close.
    EXPECT_NE(::access(control.c_str(), F_OK), 0);
    EXPECT_FALSE(ports.open(&report));
    card.plug();
    ASSERT_TRUE(ports.open(&report));
    EXPECT_EQ(exchange(portPath(report, "control port "), "AT\r", "OK\r\n"), "AT\r\r\nOK\r\n");
}

} // namespace
} // namespace modemsim
