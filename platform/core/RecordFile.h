#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using MutableByteView = std::span<std::uint8_t>;

// Little-endian integer fields at byte offsets of a record image. A field that does not
// fit inside the buffer reads as 0 and is not written.
std::uint8_t readU8(ByteView buffer, std::size_t offset);
std::uint16_t readU16Le(ByteView buffer, std::size_t offset);
std::uint32_t readU32Le(ByteView buffer, std::size_t offset);
void writeU8(MutableByteView buffer, std::size_t offset, std::uint8_t value);
void writeU16Le(MutableByteView buffer, std::size_t offset, std::uint16_t value);
void writeU32Le(MutableByteView buffer, std::size_t offset, std::uint32_t value);

// The longest prefix of text that has at most maxBytes bytes and does not end inside a
// multi-byte UTF-8 character.
std::size_t utf8PrefixLength(std::string_view text, std::size_t maxBytes);

// The text of a zero-terminated field: the bytes before the first zero. A field without
// a terminator (a damaged file) yields at most field.size() - 1 bytes, as if its last
// byte were the terminator.
std::string readText(ByteView field);

// Clears the whole field and copies in as much of text as fits before the terminator,
// never splitting a UTF-8 character. Returns false when text had to be cut.
bool writeText(MutableByteView field, std::string_view text);

// Reads at most maxBytes from the start of the file; a shorter file gives fewer bytes.
// nullopt when the file cannot be opened or is not a regular file.
std::optional<Bytes> readFileHead(const std::filesystem::path& path, std::size_t maxBytes);

// Reads the whole file; nullopt when it cannot be opened, is not a regular file or holds
// more than maxBytes.
std::optional<Bytes> readWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

// Replaces the file's content with bytes: writes a temporary file in the same folder,
// flushes it to disk and renames it over path. On any failure returns false, the old
// file is untouched and the temporary is gone. An existing file's permissions are kept;
// a new file is readable by its owner only, since profiles may hold passwords.
bool writeFileAtomically(const std::filesystem::path& path, ByteView bytes);

} // namespace platform
