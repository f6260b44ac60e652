#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The one place where the program's files are found: settings and ini files, language packs,
// skins, sounds, help and the engine's database all live in the application directory.
//
// - A build runs from its appdir: the application directory is the executable's folder.
// - An installed program (bin/modemdesk with its read-only defaults in share/modemdesk) keeps
//   each user's files in $XDG_DATA_HOME/modemdesk (~/.local/share/modemdesk), seeded from the
//   defaults: a default file the user folder lacks is copied there, one it has is never
//   touched; the read-only folders (language, resource, help) are links to the defaults.

// The application directory (see above; a test may set another).
std::filesystem::path appDir();
// name resolved against the application directory; an absolute name stays as it is.
std::filesystem::path appFile(std::string_view name);
// Puts the application directory elsewhere (tests); an empty path goes back to the default.
void setAppDir(std::filesystem::path dir);

// The installed defaults for an executable in exeDir: <prefix>/share/modemdesk when exeDir is
// <prefix>/bin and has no language folder beside it; empty for a build's appdir.
std::filesystem::path installedDefaults(const std::filesystem::path& exeDir);
// $XDG_DATA_HOME/modemdesk, or ~/.local/share/modemdesk when XDG_DATA_HOME is unset or relative.
std::filesystem::path userDataDir();
// Fills user from defaults as described above; false with a reason when the folder cannot be
// made or a file cannot be copied (files already there stay as they are).
bool seedUserDir(const std::filesystem::path& defaults, const std::filesystem::path& user, std::string& error);

// Seeds the user folder of an installed program and makes the application directory the
// working directory; false with a reason when that fails.
bool enterAppDir(std::string& error);

} // namespace platform
