/*
 * Builds throwaway sysfs trees in a scratch directory and checks which command port and data port
 * SysfsModemPorts picks from them. SysfsTree creates class/tty entries whose device link points
 * into an interface directory of a USB device. It writes the interface number there and, in its
 * second addPort form, the interface's class, subclass, protocol and optional name. The tests
 * cover picking by interface number alone, keeping the data port on the same USB device as the
 * chosen command port, and picking by class codes or names while never choosing GPS or diagnostics
 * ports.
 */
#include "ScratchDir.h"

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
    SysfsTree() { fs::create_directories(m_root / "class/tty"); }

    void addPort(const std::string& usbDevice, int interfaceNumber, const std::string& tty)
    {
        // Writes only bInterfaceNumber, so SysfsModemPorts can go by nothing but the interface
        // number.
        interfaceOf(usbDevice, interfaceNumber, tty);
    }

    // A port whose interface tells its class, subclass and protocol and maybe its name.
    void addPort(const std::string& tty, int interfaceNumber, int cls, int sub, int proto, const char* name)
    {
        // Every port added in this form sits on the one device "1-1.2".
        const fs::path iface = interfaceOf("1-1.2", interfaceNumber, tty);
        // The values are written as hex text, so 0xff becomes "ff".
        std::ofstream(iface / "bInterfaceClass") << std::hex << cls << "\n";
        std::ofstream(iface / "bInterfaceSubClass") << std::hex << sub << "\n";
        std::ofstream(iface / "bInterfaceProtocol") << std::hex << proto << "\n";
        // An empty name writes no interface file at all.
        if (*name)
            std::ofstream(iface / "interface") << name << "\n";
    }
    std::string classDir() const { return (m_root / "class/tty").string(); }

private:
    // USB-serial ports hang below their interface; a CDC ACM port's device is the interface.
    fs::path interfaceOf(const std::string& usbDevice, int interfaceNumber, const std::string& tty)
    {
        fs::path iface = m_root / "devices" / usbDevice
                         / (usbDevice + ":1." + std::to_string(interfaceNumber));
        const bool acm = tty.rfind("ttyACM", 0) == 0;
        fs::create_directories(acm ? iface : iface / tty);
        // A leading zero comes before the number, so interface 2 is written as "02".
        std::ofstream(iface / "bInterfaceNumber") << "0" << interfaceNumber << "\n";
        fs::create_directories(m_root / "class/tty" / tty);
        // For a ttyACM name the link points at the interface directory itself; for any other name
        // it points at the tty directory below it.
        fs::create_directory_symlink(acm ? iface : iface / tty, m_root / "class/tty" / tty / "device");
        return iface;
    }

    ScratchDir m_scratch{"sysfs"};
    // m_root refers into m_scratch, so it must stay declared after m_scratch, which is then built
    // first.
    const fs::path& m_root = m_scratch.path();
};

TEST(SysfsModemPorts, PicksTheAtPortOfTheFirstModem)
{
    struct Case {
        std::vector<int> interfaces;
        const char* expected;
    };
    // Ports are numbered in the order given, so in {0, 2} interface 2 is ttyUSB1. The port on
    // interface 2 is expected wherever one exists, the only port otherwise, and an empty path when
    // there are no ports.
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

TEST(SysfsModemPorts, DataPortBelongsToTheModemOfTheChosenCommandPort)
{
    SysfsTree tree;
    // Ports 0 to 2 sit on 1-1.2 and ports 3 to 5 on 1-1.3, each device with interfaces 0, 1 and 2,
    // so ttyUSB5 is interface 2 of the second device.
    for (int n = 0; n < 6; ++n)
        tree.addPort(n < 3 ? "1-1.2" : "1-1.3", n % 3, "ttyUSB" + std::to_string(n));
    const devengine::SysfsModemPorts sysfs(tree.classDir());
    // With no argument the data port is ttyUSB2 on the first device. Given a command port, it
    // comes from that port's device, so ttyUSB4 gives ttyUSB5 and ttyUSB5 gives ttyUSB3.
    EXPECT_EQ(sysfs.dataPort(), "/dev/ttyUSB2");
    EXPECT_EQ(sysfs.dataPort("/dev/ttyUSB4"), "/dev/ttyUSB5");
    EXPECT_EQ(sysfs.dataPort("/dev/ttyUSB5"), "/dev/ttyUSB3");
}

struct PortSpec {
    const char* tty;
    int interfaceNumber;
    int cls;
    int sub;
    int proto;
    const char* name;
};

struct DetectionCase {
    const char* name;
    std::vector<PortSpec> ports;
    const char* expected;
    const char* expectedData;
};

class SysfsDetection : public testing::TestWithParam<DetectionCase> {};

TEST_P(SysfsDetection, PicksTheCommandAndDataPortsAndNeverGpsOrDiagnostics)
{
    SysfsTree tree;
    for (const PortSpec& p : GetParam().ports)
        tree.addPort(p.tty, p.interfaceNumber, p.cls, p.sub, p.proto, p.name);
    const devengine::SysfsModemPorts sysfs(tree.classDir());
    EXPECT_EQ(sysfs.atPort(), GetParam().expected);
    EXPECT_EQ(sysfs.dataPort(), GetParam().expectedData);
}

// An empty expected path means no port of that kind is picked, as in OnlyAGpsPort, where neither
// port is.
INSTANTIATE_TEST_SUITE_P(
    Modems, SysfsDetection,
    testing::Values(
        DetectionCase{"HuaweiPcUiByProtocol",
                      {{"ttyUSB0", 0, 0xff, 0x01, 0x01, ""}, {"ttyUSB1", 1, 0xff, 0x01, 0x03, ""},
                       {"ttyUSB2", 2, 0xff, 0x01, 0x02, ""}},
                      "/dev/ttyUSB2", "/dev/ttyUSB0"},
        DetectionCase{"HuaweiNewerProtocols",
                      {{"ttyUSB0", 0, 0xff, 0x06, 0x10, ""}, {"ttyUSB1", 1, 0xff, 0x06, 0x12, ""},
                       {"ttyUSB2", 2, 0xff, 0x06, 0x13, ""}},
                      "/dev/ttyUSB1", "/dev/ttyUSB0"},
        DetectionCase{"QualcommLayoutWithoutNames",
                      {{"ttyUSB0", 0, 0xff, 0xff, 0xff, ""}, {"ttyUSB1", 1, 0xff, 0xff, 0xff, ""},
                       {"ttyUSB2", 2, 0xff, 0xff, 0xff, ""}, {"ttyUSB3", 3, 0xff, 0xff, 0xff, ""}},
                      "/dev/ttyUSB2", "/dev/ttyUSB3"},
        DetectionCase{"NamedGpsAndDiagnosticsAreSkipped",
                      {{"ttyUSB0", 0, 0xff, 0xff, 0xff, "Qualcomm Diagnostics"},
                       {"ttyUSB1", 1, 0xff, 0xff, 0xff, "GPS NMEA Port"},
                       {"ttyUSB2", 2, 0xff, 0xff, 0xff, "Modem"}},
                      "/dev/ttyUSB2", ""},
        DetectionCase{"NamedCommandPort",
                      {{"ttyUSB0", 0, 0xff, 0xff, 0xff, "DM Port"}, {"ttyUSB1", 1, 0xff, 0xff, 0xff, "NMEA"},
                       {"ttyUSB2", 2, 0xff, 0xff, 0xff, "AT Port"}, {"ttyUSB3", 3, 0xff, 0xff, 0xff, "Modem"}},
                      "/dev/ttyUSB2", "/dev/ttyUSB3"},
        DetectionCase{"CdcAcmWithAtCommands",
                      {{"ttyACM0", 0, 0x02, 0x02, 0x01, ""}, {"ttyACM1", 2, 0x02, 0x02, 0x00, ""}},
                      "/dev/ttyACM0", "/dev/ttyACM1"},
        DetectionCase{"OnlyAGpsPort", {{"ttyUSB0", 1, 0xff, 0xff, 0xff, "GPS"}}, "", ""}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
