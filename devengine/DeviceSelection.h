#pragma once

#include "devengine/link/Link.h"

#include <functional>
#include <memory>
#include <string>

namespace devengine {

// Makes the link for a device spec ("sim", "sim:<scenario>", a port path, "auto"); returns
// nullptr when that device is not there (yet). The engine calls it from its own threads at
// start-up and from the card-presence watch, so it must be thread-safe.
using LinkFactory = std::function<std::unique_ptr<Link>(const std::string& spec)>;

// Installs a factory that the engine asks first; when it returns nullptr for a spec, the
// engine's own tty handling takes over. The simulated card plugs in its in-process link here.
// An empty function removes it.
void setLinkFactory(LinkFactory factory);

// The link for spec: the installed factory first, then a serial port for a path, or the first
// USB modem AT port found in sysfs for "auto". nullptr when there is none.
std::unique_ptr<Link> makeLink(const std::string& spec);

} // namespace devengine
