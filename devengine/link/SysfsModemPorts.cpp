#include "devengine/link/SysfsModemPorts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace devengine {
namespace fs = std::filesystem;

SysfsModemPorts::SysfsModemPorts(std::string sysfsRoot) : m_root(std::move(sysfsRoot)) {}

std::vector<SysfsModemPorts::Port> SysfsModemPorts::ports() const
{
    std::vector<Port> found;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_root, ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("ttyUSB", 0) != 0 && name.rfind("ttyACM", 0) != 0)
            continue;
        // device -> the USB interface directory, e.g. .../1-1.2/1-1.2:1.2/ttyUSB2/..
        fs::path device = fs::canonical(entry.path() / "device", ec);
        if (ec)
            continue;
        fs::path interfaceDir = name.rfind("ttyUSB", 0) == 0 ? device.parent_path() : device;
        Port port;
        port.devicePath = "/dev/" + name;
        std::ifstream number(interfaceDir / "bInterfaceNumber");
        int value = -1;
        if (number >> std::hex >> value)
            port.interfaceNumber = value;
        port.usbDevice = interfaceDir.parent_path().filename().string();
        found.push_back(std::move(port));
    }
    std::sort(found.begin(), found.end(), [](const Port& a, const Port& b) {
        return std::tie(a.usbDevice, a.interfaceNumber, a.devicePath)
               < std::tie(b.usbDevice, b.interfaceNumber, b.devicePath);
    });
    return found;
}

std::string SysfsModemPorts::atPort() const
{
    std::vector<Port> all = ports();
    if (all.empty())
        return {};
    std::vector<Port> first;
    for (const Port& port : all) {
        if (port.usbDevice == all.front().usbDevice)
            first.push_back(port);
    }
    if (first.size() <= 2)
        return first.back().devicePath;
    return first[first.size() - 2].devicePath;
}

} // namespace devengine
