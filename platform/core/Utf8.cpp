#include "platform/core/Utf8.h"

namespace platform {
namespace {

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t sequenceLength(char leadByte)
{
    const auto b = static_cast<unsigned char>(leadByte);
    return b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
}

} // namespace

std::size_t utf8PrefixLength(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    const std::size_t cut = maxBytes;
    if (!isContinuation(text[cut]))
        return cut;
    std::size_t lead = cut;
    while (lead > 0 && cut - lead < 3 && isContinuation(text[lead]))
        --lead;
    // A character that crosses the cut goes whole; stray continuation bytes are cut like any byte.
    return lead + sequenceLength(text[lead]) <= cut ? cut : lead;
}

std::string truncateUtf8(std::string_view text, std::size_t maxBytes)
{
    return std::string(text.substr(0, utf8PrefixLength(text, maxBytes)));
}

} // namespace platform
