#include "devengine/link/SysfsModemPorts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A sysfs tree as the kernel lays it out for USB-serial ports:
// class/tty/ttyUSBn/device -> devices/<usb>/<usb>:1.<if>/ttyUSBn
class SysfsTree {
public:
    SysfsTree() : m_root(fs::temp_directory_path() / ("sysfs-" + std::to_string(::getpid())))
    {
        fs::create_directories(m_root / "class/tty");
    }
    ~SysfsTree() { fs::remove_all(m_root); }

    void addPort(const std::string& usbDevice, int interfaceNumber, const std::string& tty)
    {
        fs::path iface = m_root / "devices" / usbDevice
                         / (usbDevice + ":1." + std::to_string(interfaceNumber));
        fs::create_directories(iface / tty);
        std::ofstream(iface / "bInterfaceNumber") << "0" << interfaceNumber << "\n";
        fs::create_directories(m_root / "class/tty" / tty);
        fs::create_directory_symlink(iface / tty, m_root / "class/tty" / tty / "device");
    }
    std::string classDir() const { return (m_root / "class/tty").string(); }

private:
    fs::path m_root;
};

TEST(SysfsModemPorts, PicksTheAtPortOfTheFirstModem)
{
    struct Case {
        std::vector<int> interfaces;
        const char* expected;
    };
    const Case cases[] = {
        {{0, 1, 2, 3}, "/dev/ttyUSB2"},
        {{0, 2}, "/dev/ttyUSB1"},
        {{0}, "/dev/ttyUSB0"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SysfsTree tree;
        int n = 0;
        for (int iface : c.interfaces)
            tree.addPort("1-1.2", iface, "ttyUSB" + std::to_string(n++));
        EXPECT_EQ(devengine::SysfsModemPorts(tree.classDir()).atPort(), c.expected)
            << c.interfaces.size() << " ports";
    }
}

} // namespace
