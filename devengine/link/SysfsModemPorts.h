#pragma once

#include <string>
#include <vector>

namespace devengine {

// Finds the serial ports of USB modems in sysfs (/sys/class/tty): ttyUSB* ports of a
// USB-serial driver and ttyACM* ports, with what their USB interface says about each.
class SysfsModemPorts {
public:
    // What a port is for, from its interface's class, protocol and name.
    enum class Role {
        At,       // a command port (PC UI, application, CDC with AT commands)
        Modem,    // the data port, which also takes AT commands while no call is up
        Unknown,  // nothing tells (vendor class with vendor protocol)
        Never,    // GPS (NMEA), diagnostics or a debug port: no AT commands go there
    };

    struct Port {
        std::string devicePath;  // /dev/ttyUSB2
        int interfaceNumber = -1;
        std::string usbDevice;   // the USB device's sysfs name, e.g. "1-1.2"
        int interfaceClass = -1;
        int interfaceSubClass = -1;
        int interfaceProtocol = -1;
        std::string interfaceName;  // the interface's own description, when it has one
    };

    explicit SysfsModemPorts(std::string sysfsRoot = "/sys/class/tty");

    std::vector<Port> ports() const;
    static Role roleOf(const Port& port);
    // The port to send AT commands to, of the first modem: its command port; else, among the
    // ports nothing tells about, the one with the highest interface number below the last one
    // (modems put diagnostics and GPS first, the data port last); else its data port. Never a
    // GPS or diagnostics port. Empty when there is none.
    std::string atPort() const;
    // The port pppd dials on, of the modem that atPortPath belongs to (of the first modem when
    // atPortPath is empty or not one of its ports): its data port; else, among the ports
    // nothing tells about, the first one after the command port, or the first one. Never the
    // command port itself, which the engine keeps open. Empty when there is none.
    std::string dataPort(const std::string& atPortPath = {}) const;

private:
    // The ports of the USB device that has the port devicePath, else of the first device.
    std::vector<Port> portsOfModem(const std::string& devicePath) const;

    std::string m_root;
};

} // namespace devengine
