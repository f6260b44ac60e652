#pragma once

#include <optional>
#include <string>

namespace devengine {

// Why a modem port could not be opened, as the user has to hear it.
enum class PortProblem {
    None,
    Busy,          // another program holds the port (ModemManager, a terminal program)
    NoPermission,  // the user may not open it (not in group dialout)
};

// What another process holding the character device at path is called (its /proc comm, e.g.
// "ModemManager"); nullopt when no other process of those this one may look at holds it.
std::optional<std::string> otherHolderOf(const std::string& path,
                                         const std::string& procRoot = "/proc");

// The problem an errno of open() means.
PortProblem problemOfOpenError(int error);

} // namespace devengine
