/*
 * Converts between GSM septets and the octets that carry them. unpackSeptets reads septet i from
 * bit 7*i, joining two octets when a septet crosses a boundary. packSeptets ORs septets into
 * zero-filled octets after a header offset.
 */
#include "devengine/sms/SeptetPacking.h"

namespace devengine::sms {

std::vector<std::uint8_t> unpackSeptets(const std::uint8_t* data, std::size_t octets,
                                        std::size_t count)
{
    // These are the whole septets the octets can hold, so 3 octets give 24/7 = 3; a larger count
    // is cut down to this.
    const std::size_t available = octets * 8 / 7;
    if (count > available)
        count = available;
    std::vector<std::uint8_t> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t bit = i * 7;
        const std::size_t octet = bit / 8;
        const unsigned shift = unsigned(bit % 8);
        unsigned value = unsigned(data[octet]) >> shift;
        // With a shift of 0 or 1 all 7 bits sit in one octet. Septet 2 starts at bit 14, which is
        // octet 1 with shift 6, so its top 5 bits come from octet 2.
        if (shift > 1 && octet + 1 < octets)
            value |= unsigned(data[octet + 1]) << (8 - shift);
        out.push_back(std::uint8_t(value & 0x7F));
    }
    return out;
}

void packSeptets(std::vector<std::uint8_t>& out, std::size_t firstSeptet,
                 const std::vector<std::uint8_t>& septets)
{
    // Resizing keeps the header octets and zero-fills the new ones, which the ORs below rely on.
    out.resize(octetsForSeptets(firstSeptet + septets.size()), 0);
    for (std::size_t i = 0; i < septets.size(); ++i) {
        const std::size_t bit = (firstSeptet + i) * 7;
        const std::size_t octet = bit / 8;
        const unsigned shift = unsigned(bit % 8);
        const unsigned value = unsigned(septets[i] & 0x7F) << shift;
        out[octet] = std::uint8_t(out[octet] | (value & 0xFF));
        if (shift > 1)
            out[octet + 1] = std::uint8_t(out[octet + 1] | (value >> 8));
    }
}

} // namespace devengine::sms
