#pragma once

#include "platform/WindowMessages.h"

#include <cstdint>

// The states every window shares, with the numbers that travel in WM_DEVICE_STATE,
// WM_CALL_STATE and WM_DATA_STATE and that the card's operation-mode byte uses. Messages carry
// the numbers; code holds these types and converts once, where a message is posted or handled.

// The card as the main window follows it (5 is not used).
enum class DeviceState : std::uint8_t {
    NoCard = 1,
    CardFound = 2,
    CheckingMode = 3,
    NoSim = 4,
    Online = 6, // online and checking the PIN
    Offline = 7,
    PinRequired = 8,
    PukRequired = 9,
    SimBlocked = 10,
    SimAccepted = 11,
    Ready = 12,
};

// The combination of voice calls the call manager holds.
enum class CallState : std::uint8_t {
    Idle = 0,
    Dialling = 1,
    Ringing = 2,
    Active = 3,
    ActiveWaiting = 4,
    Held = 5,
    DiallingWithHeld = 6,
    HeldRinging = 7,
    ActiveHeld = 8,
    ActiveHeldWaiting = 9,
    Conference = 10,
    ConferenceWaiting = 11,
    ActiveWithHeldConference = 12,
    ConferenceWithHeld = 13,
    HeldConference = 14,
    DiallingWithHeldConference = 15,
    HeldConferenceRinging = 16,
};

// The data connection of the data connection window.
enum class ConnectionState : std::uint8_t {
    Idle = 0,
    Dialling = 1,
    Cancelling = 2,
    Connected = 3,
    Disconnecting = 4,
};

// The card's operation mode as MEC_GetOperationMode reads it and MEC_SetOperationMode takes it.
enum class OperationMode : std::uint8_t {
    MinimumFunction = 1, // reads as offline
    Online = 5,
    Offline = 6,
};

// A call is being set up: the polls pause and navigation is disabled.
constexpr bool IsDialling(CallState state)
{
    return state == CallState::Dialling || state == CallState::DiallingWithHeld ||
           state == CallState::DiallingWithHeldConference;
}

// The connection is being set up or taken down: navigation is disabled and the polls stop.
constexpr bool IsInTransition(ConnectionState state)
{
    return state == ConnectionState::Dialling || state == ConnectionState::Cancelling ||
           state == ConnectionState::Disconnecting;
}

// Device states 11 and 12: the SIM is in service, the signal and network are read.
constexpr bool IsInService(DeviceState state)
{
    return state == DeviceState::SimAccepted || state == DeviceState::Ready;
}

// The message boundary: a state travels as its number.
template <typename State>
constexpr WPARAM MessageValue(State state)
{
    return static_cast<WPARAM>(state);
}

template <typename State>
constexpr State StateOfMessage(WPARAM value)
{
    return static_cast<State>(value);
}

// The number of a state, for tooltips, logs and the engine's byte arguments.
template <typename State>
constexpr int StateNumber(State state)
{
    return static_cast<int>(state);
}
