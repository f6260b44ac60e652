/*
 * Locates the application directory and prepares it for use. appDir returns a test override when
 * one is set; otherwise it returns a default fixed on first use, which is the executable's folder
 * for a build or the per-user data folder for an installed program. enterAppDir finds the
 * installed defaults beside the executable, seeds the folder appDir names from them, and then
 * makes that folder the working directory, so relative file names resolve there afterwards.
 */
#include "platform/core/AppDirectory.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;
namespace {

std::mutex g_mutex;
fs::path g_override;

constexpr std::array<const char*, 3> kReadOnlyFolders{"language", "resource", "help"};

fs::path executableDir()
{
    std::error_code error;
    // The link names the running executable; when it cannot be read the working directory stands
    // in, or an empty path when that fails too.
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path(error) : exe.parent_path();
}

fs::path defaultAppDir()
{
    const fs::path exeDir = executableDir();
    return installedDefaults(exeDir).empty() ? exeDir : userDataDir();
}

bool isReadOnlyFolder(const fs::path& name)
{
    for (const char* folder : kReadOnlyFolders) {
        if (name == folder)
            return true;
    }
    return false;
}

} // namespace

fs::path appDir()
{
    {
        std::lock_guard lock(g_mutex);
        if (!g_override.empty())
            return g_override;
    }
    // Computed on the first call made without an override and kept for the rest of the process;
    // clearing the override with an empty path returns to this value.
    static const fs::path dir = defaultAppDir();
    return dir;
}

fs::path appFile(std::string_view name)
{
    fs::path path(name);
    // Only relative names are normalised: with appDir /d and name "skins/../a.ini" the result is
    // /d/a.ini.
    return path.is_absolute() ? path : (appDir() / path).lexically_normal();
}

void setAppDir(fs::path dir)
{
    std::lock_guard lock(g_mutex);
    g_override = std::move(dir);
}

fs::path installedDefaults(const fs::path& exeDir)
{
    std::error_code error;
    // For exeDir /usr/bin with no /usr/bin/language this goes on to check
    // /usr/share/modemdesk/language; a folder not named bin, or a language folder beside the
    // executable, counts as a build.
    if (exeDir.filename() != "bin" || fs::exists(exeDir / "language", error))
        return {};
    const fs::path defaults = exeDir.parent_path() / "share" / "modemdesk";
    return fs::is_directory(defaults / "language", error) ? defaults : fs::path();
}

fs::path userDataDir()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "modemdesk";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".local" / "share" / "modemdesk";
}

bool seedUserDir(const fs::path& defaults, const fs::path& user, std::string& error)
{
    std::error_code ec;
    fs::create_directories(user, ec);
    if (ec) {
        error = user.string() + ": " + ec.message();
        return false;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(defaults, ec)) {
        const fs::path name = entry.path().filename();
        const fs::path target = user / name;
        if (fs::exists(fs::symlink_status(target, ec)))
            continue;  // the user's own, or seeded before: never overwritten
        if (isReadOnlyFolder(name))
            fs::create_directory_symlink(entry.path(), target, ec);
        else if (entry.is_regular_file())
            fs::copy_file(entry.path(), target, fs::copy_options::none, ec);
        if (ec) {
            error = target.string() + ": " + ec.message();
            return false;
        }
    }
    if (ec) {
        error = defaults.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool enterAppDir(std::string& error)
{
    const fs::path defaults = installedDefaults(executableDir());
    if (!defaults.empty() && !seedUserDir(defaults, appDir(), error))
        return false;
    std::error_code ec;
    fs::current_path(appDir(), ec);
    if (ec) {
        error = appDir().string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace platform
