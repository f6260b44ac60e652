/*
 * Replaces a file in one step by building its new content in a temporary file beside it. create
 * makes a uniquely named empty file with mkostemp and closes it, so the caller opens path()
 * itself. commit renames it over the target and syncs the directory. Otherwise the destructor
 * removes the file and its SQLite "-journal" companion. The move constructor empties the source's
 * path, so only one object ever unlinks.
 */
#include "devengine/db/ReplacementFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "devengine/db/SqliteSupport.h"

namespace devengine {

namespace {

// For example, "a.db" gives ".", "/a.db" gives "/", and "/x/a.db" gives "/x".
std::string directoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable, not only the file's content.
void syncDirectory(const std::string& directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<ReplacementFile> ReplacementFile::create(const std::string& target, std::string* error)
{
    // The temporary file sits in the target's directory so that the rename stays within one
    // filesystem, where it replaces the target in a single step.
    std::string pattern = target + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(error, target + ": " + std::strerror(errno));
        return std::nullopt;
    }
    ::close(fd);
    return ReplacementFile(target, name.data());
}

ReplacementFile::ReplacementFile(std::string target, std::string path)
    : m_target(std::move(target)), m_path(std::move(path))
{
}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : m_target(std::move(other.m_target)), m_path(std::move(other.m_path))
{
    other.m_path.clear();
}

ReplacementFile::~ReplacementFile()
{
    if (m_path.empty())
        return;
    ::unlink(m_path.c_str());
    ::unlink((m_path + "-journal").c_str());
}

bool ReplacementFile::commit(std::string* error)
{
    if (::rename(m_path.c_str(), m_target.c_str()) != 0) {
        setError(error, m_target + ": " + std::strerror(errno));
        return false;
    }
    // Clearing the path first means that, once the file has become the target, the destructor
    // unlinks nothing; failures of the directory sync are not reported.
    m_path.clear();
    syncDirectory(directoryOf(m_target));
    return true;
}

}  // namespace devengine
