#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace devengine::sms {

// GSM 7-bit packing (3GPP TS 23.038, clause 6.1.2.1): septets laid end to end, least
// significant bit first. Counting starts at the first bit of the user data, so the fill bits
// after a user-data header are simply the rest of its last septet.

// Unpacks count septets from data; stops early when the octets run out.
std::vector<std::uint8_t> unpackSeptets(const std::uint8_t* data, std::size_t octets,
                                        std::size_t count);

// Appends septets to out, which already holds the first firstSeptet septets' worth of octets
// (a header padded to a septet boundary); out grows to the octets the whole data needs.
void packSeptets(std::vector<std::uint8_t>& out, std::size_t firstSeptet,
                 const std::vector<std::uint8_t>& septets);

constexpr std::size_t octetsForSeptets(std::size_t septets) { return (septets * 7 + 7) / 8; }
constexpr std::size_t septetsForOctets(std::size_t octets) { return (octets * 8 + 6) / 7; }

} // namespace devengine::sms
