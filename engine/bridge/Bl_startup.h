#pragma once

#include "platform/WindowMessages.h"

#include <cstdint>

// Starting and stopping the device engine and the business-logic root object.

constexpr std::uint16_t BL_ERR_NO_BASE = 4001;         // TBL_base could not be created
constexpr std::uint16_t BL_ERR_ALREADY_STARTED = 4002; // TBL_base exists already

// Lets the engine deliver its own messages through the program's PostMessage and
// SendMessage; call once before BL_Startup.
int BL_InstallMessageSink();

// Starts the engine (whose result is returned), creates TBL_base whatever the engine
// answered, lets the SMS store read store 2 and registers the five SMS, call and
// system-type callbacks. 4002 when TBL_base exists (the engine is still asked to start),
// 4001 when it cannot be created.
int BL_Startup(std::uint8_t mode, std::uint16_t timeoutScale, std::uint16_t reserved);

// Stores the window that receives the engine's events (null when unregister is non-zero)
// and names it to the engine.
int BL_RegisterAppHandle(HWND window, int unregister);

// Shuts the engine down; only when it succeeds is TBL_base destroyed.
int BL_Shutdown();
