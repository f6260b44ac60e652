#pragma once

#include <cstdint>

// Window handles and messages. A window handle names a message target; PostMessage queues a
// message for the target's handler on the UI thread from any thread, SendMessage runs the
// handler and returns its answer (from a foreign thread: posts and waits for the answer).
// Messages to a target that no longer exists are dropped.

using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

class MessageTarget;
using HWND = MessageTarget*;

constexpr UINT WM_USER = 1024;

class MessageTarget {
public:
    MessageTarget();
    virtual ~MessageTarget();
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;

    HWND handle() { return this; }

    // Runs on the UI thread for every message delivered to this target.
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
};

bool IsWindow(HWND hwnd);
bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Frees the heap payload a posted message carries in its wParam or lParam.
using PayloadFree = void (*)(WPARAM wParam, LPARAM lParam);
// Posts a message that owns a payload: a handler that receives it adopts the payload; when it is
// never delivered (no such target, or the target goes first) free releases it. Either way the
// caller has handed the payload over.
bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, PayloadFree free);
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The target answers no more messages sent from other threads: a sender waiting for it, and any
// later one, gets 0 without the handler running. For a window that is about to wait for the
// threads that send to it (the engine's shutdown), which could otherwise wait for each other.
void StopAnsweringSends(HWND hwnd);

// Called by a handler that runs for a message sent from another thread: releases the waiting
// sender at once with result (the handler's own return value is then ignored) and returns true.
// Anywhere else it does nothing and returns false.
bool ReplyMessage(LRESULT result);
