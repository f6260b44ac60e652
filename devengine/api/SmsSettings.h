#pragma once

#include "devengine/engine/Engine.h"

namespace devengine {

// Sends the SMS settings the program handed over (MEC_SetSmsConfig) to the card; results are
// ignored, the settings stay kept for the next card.
void applySmsSettings(Engine& engine);

// The relative validity period (TP-VP) of the validity digit of the SMS settings.
std::uint8_t relativeValidityOf(char digit);

// Sets the storage for incoming messages (0 SIM, 1 modem), keeping the other two storages.
int writeSaveLocation(Engine& engine, int location);

} // namespace devengine
