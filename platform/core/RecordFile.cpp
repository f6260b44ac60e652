/*
 * Provides bounded little-endian field access and fixed-size text fields over byte buffers,
 * size-capped file reads, and whole-file replacement. Each reader and writer checks its range with
 * fits first, so an out-of-range access reads 0 or writes nothing. writeFileAtomically first
 * clears temporaries left by writes that died. It then writes, syncs and renames a new locked
 * temporary over the target.
 */
#include "platform/core/RecordFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool fits(std::size_t size, std::size_t offset, std::size_t width)
{
    // Checking offset first and then subtracting avoids the overflow offset + width could hit, as
    // with offset SIZE_MAX and width 2.
    return offset <= size && width <= size - offset;
}

bool isUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now and reports whether the close succeeded (it may report a delayed write error).
    bool close()
    {
        const int fd = m_fd;
        // The field is cleared before closing so the destructor does not close the descriptor a
        // second time.
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

std::optional<Bytes> readUpTo(const std::filesystem::path& path, std::size_t limit)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return std::nullopt;
    struct stat st {};
    // Directories, pipes and devices are rejected, so a read cannot block on a pipe or follow a
    // device's endless stream.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;

    Bytes bytes;
    std::uint8_t chunk[8192];
    // Reads at most limit bytes in 8 KiB chunks, retrying reads interrupted by a signal; end of
    // file stops it early.
    while (bytes.size() < limit) {
        const std::size_t want = std::min(sizeof chunk, limit - bytes.size());
        const ssize_t got = ::read(fd.get(), chunk, want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

bool writeAll(int fd, ByteView bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure, so the loop cannot spin forever.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder)
{
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

} // namespace

std::uint8_t readU8(ByteView buffer, std::size_t offset)
{
    return fits(buffer.size(), offset, 1) ? buffer[offset] : 0;
}

std::uint16_t readU16Le(ByteView buffer, std::size_t offset)
{
    if (!fits(buffer.size(), offset, 2))
        return 0;
    // Bytes 0x34, 0x12 give 0x1234: the first byte is the low one.
    return static_cast<std::uint16_t>(buffer[offset] | buffer[offset + 1] << 8);
}

std::uint32_t readU32Le(ByteView buffer, std::size_t offset)
{
    if (!fits(buffer.size(), offset, 4))
        return 0;
    std::uint32_t value = 0;
    // i runs from 3 down to 0, so the byte at offset + 3 ends up most significant.
    for (std::size_t i = 4; i-- > 0;)
        value = value << 8 | buffer[offset + i];
    return value;
}

void writeU8(MutableByteView buffer, std::size_t offset, std::uint8_t value)
{
    if (fits(buffer.size(), offset, 1))
        buffer[offset] = value;
}

void writeU16Le(MutableByteView buffer, std::size_t offset, std::uint16_t value)
{
    if (!fits(buffer.size(), offset, 2))
        return;
    buffer[offset] = static_cast<std::uint8_t>(value);
    buffer[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void writeU32Le(MutableByteView buffer, std::size_t offset, std::uint32_t value)
{
    if (!fits(buffer.size(), offset, 4))
        return;
    for (std::size_t i = 0; i < 4; ++i)
        buffer[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::size_t utf8PrefixLength(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    std::size_t length = maxBytes;
    // text[length] is the first byte left out; when it continues a character, that
    // character started inside the prefix and must go too.
    while (length > 0 && isUtf8Continuation(text[length]))
        --length;
    return length;
}

std::string readText(ByteView field)
{
    if (field.empty())
        return {};
    // The field's last byte is kept for the terminator: a 4-byte field holding "abcd" reads as
    // "abc".
    const auto usable = field.first(field.size() - 1);
    std::size_t length = 0;
    while (length < usable.size() && usable[length] != 0)
        ++length;
    return std::string(reinterpret_cast<const char*>(usable.data()), length);
}

bool writeText(MutableByteView field, std::string_view text)
{
    // Zero-filling the whole field leaves every byte after the copied text zero, the last one
    // included.
    std::fill(field.begin(), field.end(), std::uint8_t{0});
    if (field.empty())
        return text.empty();
    // A zero inside text would end the field's text there; copy only what reads back.
    const std::string_view visible = text.substr(0, text.find('\0'));
    const std::size_t length = utf8PrefixLength(visible, field.size() - 1);
    std::memcpy(field.data(), visible.data(), length);
    // False whenever anything was dropped, whether by truncation or at an embedded zero.
    return length == text.size();
}

std::optional<Bytes> readFileHead(const std::filesystem::path& path, std::size_t maxBytes)
{
    return readUpTo(path, maxBytes);
}

std::optional<Bytes> readWholeFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    // Reading one byte past the limit tells a file of exactly maxBytes from a longer one; SIZE_MAX
    // cannot grow, so it is used as it is.
    const std::size_t probe = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
    auto bytes = readUpTo(path, probe);
    if (bytes && bytes->size() > maxBytes)
        return std::nullopt;
    return bytes;
}

// The temporary files of writes of fileName that were cut short (the process killed before the
// rename). A write in progress holds a lock on its own, so only the dead ones can be locked.
void removeStaleTemporaries(const std::filesystem::path& folder, const std::string& fileName)
{
    const std::string prefix = "." + fileName + ".";
    constexpr std::size_t kUniqueLength = 6; // the XXXXXX of mkostemp
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // Only names of the form "." + fileName + "." plus six characters match, and symbolic
        // links are passed over.
        if (name.size() != prefix.size() + kUniqueLength || name.compare(0, prefix.size(), prefix) != 0
            || !entry.is_regular_file(error) || entry.is_symlink(error))
            continue;
        FileDescriptor stale(::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        if (stale.valid() && ::flock(stale.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlink(entry.path().c_str());
    }
}

bool writeFileAtomically(const std::filesystem::path& path, ByteView bytes)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    removeStaleTemporaries(folder, path.filename().string());
    std::string tempName = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(::mkostemp(tempName.data(), O_CLOEXEC));
    if (!fd.valid())
        return false;
    // Marks the temporary file as in use until it is renamed or removed.
    ::flock(fd.get(), LOCK_EX);

    struct stat old {};
    // The permission bits of an existing regular file carry over; otherwise the file keeps the
    // owner-only mode mkostemp gives it.
    const bool keepMode = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const bool written = (!keepMode || ::fchmod(fd.get(), old.st_mode & 07777) == 0)
        && writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    const bool closed = fd.close();
    // On any failure the temporary is removed and the old file is left as it was; otherwise the
    // rename replaces it in one step.
    if (!written || !closed || ::rename(tempName.c_str(), path.c_str()) != 0) {
        ::unlink(tempName.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself durable; a failure here is not reported, since
    // the new file is already in place.
    syncFolder(folder);
    return true;
}

} // namespace platform
