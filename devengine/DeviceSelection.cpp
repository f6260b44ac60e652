/*
 * Picks the link for a device spec. An installed factory, read under a mutex, is asked first; when
 * it gives nothing, "auto" uses the first modem AT port found in sysfs, and an absolute path is
 * used only when it is a character device.
 */
#include "devengine/DeviceSelection.h"

#include "devengine/link/SysfsModemPorts.h"
#include "devengine/link/TtyLink.h"

#include <mutex>
#include <sys/stat.h>

namespace devengine {
namespace {

std::mutex g_factoryMutex;
LinkFactory g_factory;

bool isCharacterDevice(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

} // namespace

void setLinkFactory(LinkFactory factory)
{
    std::lock_guard lock(g_factoryMutex);
    g_factory = std::move(factory);
}

std::unique_ptr<Link> makeLink(const std::string& spec)
{
    LinkFactory factory;
    {
        std::lock_guard lock(g_factoryMutex);
        // The factory is copied under the lock and called outside it, so a slow factory does not
        // block setLinkFactory.
        factory = g_factory;
    }
    if (factory) {
        if (std::unique_ptr<Link> link = factory(spec))
            return link;
    }
    if (spec == "auto") {
        std::string port = SysfsModemPorts().atPort();
        return port.empty() ? nullptr : std::make_unique<TtyLink>(port);
    }
    if (!spec.empty() && spec.front() == '/' && isCharacterDevice(spec))
        return std::make_unique<TtyLink>(spec);
    return nullptr;
}

} // namespace devengine
