#pragma once

#include <string>
#include <vector>

namespace devengine {

// Finds the serial ports of USB modems in sysfs (/sys/class/tty): ttyUSB* ports of a
// USB-serial driver and ttyACM* ports, with the USB interface number of each.
class SysfsModemPorts {
public:
    struct Port {
        std::string devicePath;  // /dev/ttyUSB2
        int interfaceNumber = -1;
        std::string usbDevice;   // the USB device's sysfs name, e.g. "1-1.2"
    };

    explicit SysfsModemPorts(std::string sysfsRoot = "/sys/class/tty");

    std::vector<Port> ports() const;
    // The port to send AT commands to: of the first modem, the port with the highest
    // interface number below the last one (modems put the data port first and a diagnostics or
    // AT port after it); a modem with one port uses that one. Empty when there is none.
    std::string atPort() const;

private:
    std::string m_root;
};

} // namespace devengine
