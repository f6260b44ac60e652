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
