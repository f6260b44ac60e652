/*
 * Keeps the program-wide PIN-enabled flag in one atomic byte, so reads and writes are whole.
 */
#include "app/state/PinEnabledFlag.h"

#include <atomic>

namespace {

std::atomic<std::uint8_t> g_pinEnabled{0};

} // namespace

std::uint8_t PinEnabledFlag()
{
    return g_pinEnabled;
}

void SetPinEnabledFlag(std::uint8_t enabled)
{
    g_pinEnabled = enabled;
}
