/*
 * Lists the tty ports under the sysfs root whose names start with ttyUSB or ttyACM and reads each
 * port's USB interface attributes. The list is sorted by USB device, interface number and path.
 * roleOf guesses a port's role from words in its interface name first, then from its class codes.
 * portsOfModem narrows the list to one USB device, and atPort and dataPort pick from that list
 * through withRole and commandPortOf. Every call reads sysfs again.
 */
#include "devengine/link/SysfsModemPorts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <tuple>

namespace devengine {

namespace fs = std::filesystem;

namespace {

// Reads the file's first token as hex, so "0a" gives 10. A missing or unparsable file gives -1.
int hexFile(const fs::path& file)
{
    std::ifstream in(file);
    int value = -1;
    return in >> std::hex >> value ? value : -1;
}

std::string lowerCase(std::string text)
{
    // The cast avoids passing a negative char to tolower, which is undefined.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// True when word stands in text as a word of its own.
bool hasWord(std::string_view text, std::string_view word)
{
    // The search goes on from at + 1, so a match inside a longer word does not hide a later one.
    // For "data" in "metadata data", the match at 4 is rejected because 'a' precedes it, and the
    // match at 9 is accepted.
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const bool startOk = at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
        const std::size_t end = at + word.size();
        const bool endOk = end == text.size() || !std::isalnum(static_cast<unsigned char>(text[end]));
        if (startOk && endOk)
            return true;
    }
    return false;
}

bool hasAnyWord(std::string_view text, std::initializer_list<std::string_view> words)
{
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return hasWord(text, w); });
}

constexpr int kClassCommunications = 0x02;
constexpr int kSubClassAbstractControl = 0x02;
constexpr int kClassVendor = 0xFF;

} // namespace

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
        // Ports without a resolvable device link are skipped.
        if (ec)
            continue;
        // A ttyUSB's device link points one level below its interface, as in the example above,
        // while a ttyACM's points at the interface itself.
        fs::path interfaceDir = name.rfind("ttyUSB", 0) == 0 ? device.parent_path() : device;
        Port port;
        port.devicePath = "/dev/" + name;
        port.interfaceNumber = hexFile(interfaceDir / "bInterfaceNumber");
        port.interfaceClass = hexFile(interfaceDir / "bInterfaceClass");
        port.interfaceSubClass = hexFile(interfaceDir / "bInterfaceSubClass");
        port.interfaceProtocol = hexFile(interfaceDir / "bInterfaceProtocol");
        std::getline(std::ifstream(interfaceDir / "interface"), port.interfaceName);
        // The interface directory's parent is named after the USB device, which groups one modem's
        // ports together.
        port.usbDevice = interfaceDir.parent_path().filename().string();
        found.push_back(std::move(port));
    }
    // Ports of each device end up together, in interface order, with unreadable numbers (-1)
    // first. Device names compare as strings, so "1-1.10" sorts before "1-1.2"; the first modem is
    // the first name in this order.
    std::sort(found.begin(), found.end(), [](const Port& a, const Port& b) {
        return std::tie(a.usbDevice, a.interfaceNumber, a.devicePath)
               < std::tie(b.usbDevice, b.interfaceNumber, b.devicePath);
    });
    return found;
}

SysfsModemPorts::Role SysfsModemPorts::roleOf(const Port& port)
{
    const std::string name = lowerCase(port.interfaceName);
    // Never is decided first, so "modem diagnostics" is Never although it also contains "modem".
    if (hasAnyWord(name, {"gps", "nmea", "diag", "diagnostics", "dm", "qdl", "debug", "trace", "location"}))
        return Role::Never;
    if (hasAnyWord(name, {"pc ui", "pcui", "at", "application", "control", "command"}))
        return Role::At;
    if (hasAnyWord(name, {"modem", "data"}))
        return Role::Modem;
    // A CDC abstract control port with protocol 1 to 6 is a command port; any other protocol,
    // including 0, is Unknown.
    if (port.interfaceClass == kClassCommunications && port.interfaceSubClass == kSubClassAbstractControl)
        return port.interfaceProtocol >= 1 && port.interfaceProtocol <= 6 ? Role::At : Role::Unknown;
    if (port.interfaceClass == kClassVendor) {
        // Vendor protocols that common 3G sticks use for their command and data ports.
        switch (port.interfaceProtocol) {
        case 0x02:
        case 0x12: return Role::At;
        case 0x01:
        case 0x10: return Role::Modem;
        default: break;
        }
    }
    // Other vendor protocols and all other classes end here.
    return Role::Unknown;
}

std::vector<SysfsModemPorts::Port> SysfsModemPorts::portsOfModem(const std::string& devicePath) const
{
    std::vector<Port> all = ports();
    if (all.empty())
        return {};
    const auto named = std::find_if(all.begin(), all.end(), [&](const Port& p) { return p.devicePath == devicePath; });
    // An empty or unknown devicePath falls back to the device of the first sorted port. The ports
    // kept stay in sorted order.
    const std::string usbDevice = named != all.end() ? named->usbDevice : all.front().usbDevice;
    std::erase_if(all, [&](const Port& p) { return p.usbDevice != usbDevice; });
    return all;
}

namespace {

std::vector<SysfsModemPorts::Port> withRole(const std::vector<SysfsModemPorts::Port>& ports, SysfsModemPorts::Role role)
{
    std::vector<SysfsModemPorts::Port> out;
    std::copy_if(ports.begin(), ports.end(), std::back_inserter(out),
                 [&](const SysfsModemPorts::Port& p) { return SysfsModemPorts::roleOf(p) == role; });
    return out;
}

std::string commandPortOf(const std::vector<SysfsModemPorts::Port>& modem)
{
    using Role = SysfsModemPorts::Role;
    if (const auto command = withRole(modem, Role::At); !command.empty())
        return command.front().devicePath;
    if (const auto unknown = withRole(modem, Role::Unknown); !unknown.empty())
        return unknown.size() <= 2 ? unknown.back().devicePath : unknown[unknown.size() - 2].devicePath;
    if (const auto data = withRole(modem, Role::Modem); !data.empty())
        return data.front().devicePath;
    // Empty when the modem has only Never ports.
    return {};
}

} // namespace

std::string SysfsModemPorts::atPort() const
{
    return commandPortOf(portsOfModem({}));
}

std::string SysfsModemPorts::dataPort(const std::string& atPortPath) const
{
    const std::vector<Port> modem = portsOfModem(atPortPath);
    // If atPortPath is not one of this modem's ports, portsOfModem fell back to the first modem,
    // and this path then removes nothing from its list.
    const std::string command = atPortPath.empty() ? commandPortOf(modem) : atPortPath;
    const auto notCommand = [&](std::vector<Port> candidates) {
        std::erase_if(candidates, [&](const Port& p) { return p.devicePath == command; });
        return candidates;
    };
    if (const auto data = notCommand(withRole(modem, Role::Modem)); !data.empty())
        return data.front().devicePath;
    const std::vector<Port> unknown = notCommand(withRole(modem, Role::Unknown));
    if (unknown.empty())
        return {};
    // Modems that tell nothing put the data port after the command port, or first when the
    // command port is last.
    const auto commandPort = std::find_if(modem.begin(), modem.end(), [&](const Port& p) { return p.devicePath == command; });
    // When the command port is not among the modem's ports this is -1, so the first unknown port
    // is taken. With the command port at interface 2 and unknown ports at 0, 1 and 3, the port at
    // 3 is chosen. With the command port at 3 and unknown ports at 0 and 1, none lies after it, so
    // the one at 0 is chosen.
    const int commandInterface = commandPort != modem.end() ? commandPort->interfaceNumber : -1;
    const auto after = std::find_if(unknown.begin(), unknown.end(),
                                    [&](const Port& p) { return p.interfaceNumber > commandInterface; });
    return (after != unknown.end() ? *after : unknown.front()).devicePath;
}

} // namespace devengine
