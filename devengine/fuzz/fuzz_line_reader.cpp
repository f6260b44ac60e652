// Feeds a byte stream to the line reader in chunks whose sizes come from the input itself;
// every line it gives must be bounded and free of terminators and control bytes.
#include "devengine/at/LineReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr std::size_t kMaxLine = 64;
    devengine::at::LineReader reader(kMaxLine);
    std::vector<devengine::at::ReaderEvent> events;
    std::size_t pos = 0;
    while (pos < size) {
        std::size_t chunk = 1 + data[pos] % 17;
        std::size_t n = chunk < size - pos ? chunk : size - pos;
        bool prompt = data[pos] & 0x80;
        reader.feed(std::string_view(reinterpret_cast<const char*>(data) + pos, n), prompt,
                    events);
        pos += n;
    }
    for (const auto& event : events) {
        if (event.text.size() > kMaxLine)
            std::abort();
        for (char c : event.text) {
            auto u = static_cast<unsigned char>(c);
            if (u == '\r' || u == '\n' || u == 0)
                std::abort();
        }
        if (event.kind == devengine::at::ReaderEvent::Kind::Line && event.text.empty())
            std::abort();
    }
    return 0;
}
