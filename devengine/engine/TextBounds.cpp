#include "devengine/engine/TextBounds.h"

#include <cstring>

namespace devengine {

void copyBounded(char* dest, std::size_t width, std::string_view text)
{
    if (!dest || width == 0)
        return;
    std::memset(dest, 0, width);
    std::size_t n = text.size() < width - 1 ? text.size() : width - 1;
    if (n < text.size()) {
        // Step back over continuation bytes so a multi-byte character is not split.
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    }
    // An empty view may have no data at all, and memcpy wants a real pointer even for 0 bytes.
    if (n > 0)
        std::memcpy(dest, text.data(), n);
}

bool isSimCode(const char* text, std::size_t minLength, std::size_t maxLength)
{
    if (!text)
        return false;
    std::size_t n = strnlen(text, maxLength + 1);
    if (n < minLength || n > maxLength)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

bool isSafeQuotedText(std::string_view text, std::size_t maxLength)
{
    if (text.size() > maxLength)
        return false;
    for (char c : text) {
        if (c < ' ' || c > '~' || c == '"' || c == '\\')
            return false;
    }
    return true;
}

bool isDialledNumber(std::string_view text, std::size_t maxLength)
{
    if (text.empty() || text.size() > maxLength)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        if (!digit && !(text[i] == '+' && i == 0))
            return false;
    }
    return text != "+";
}

} // namespace devengine
