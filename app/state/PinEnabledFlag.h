#pragma once

#include <cstdint>

// The program-wide PIN-enabled flag: whether the SIM asks for its PIN at start, as read when
// the SIM was accepted (device state 11). The security settings read it.
std::uint8_t PinEnabledFlag();
void SetPinEnabledFlag(std::uint8_t enabled);
