#pragma once

#include "platform/WindowMessages.h"

#include <memory>

// Heap copies that travel in a posted message's wParam or lParam. The receiver adopts the
// copy and so frees it; a null payload adopts as an empty pointer, which handlers ignore.
template <typename T>
std::unique_ptr<T> AdoptPayload(WPARAM wParam)
{
    return std::unique_ptr<T>(reinterpret_cast<T*>(wParam));
}

template <typename T>
std::unique_ptr<T> AdoptPayload(LPARAM lParam)
{
    return std::unique_ptr<T>(reinterpret_cast<T*>(lParam));
}

// Posts copy in wParam (or lParam); the receiver adopts it, and a message that is never delivered
// frees it. False when there is no such target (the copy is freed then too).
template <typename T>
bool PostPayloadInWParam(HWND target, UINT msg, std::unique_ptr<T> copy)
{
    return PostMessage(target, msg, reinterpret_cast<WPARAM>(copy.release()), 0,
                       [](WPARAM wParam, LPARAM) { AdoptPayload<T>(wParam); });
}

template <typename T>
bool PostPayloadInLParam(HWND target, UINT msg, std::unique_ptr<T> copy)
{
    return PostMessage(target, msg, 0, reinterpret_cast<LPARAM>(copy.release()),
                       [](WPARAM, LPARAM lParam) { AdoptPayload<T>(lParam); });
}
