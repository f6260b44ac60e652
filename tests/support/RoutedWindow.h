#pragma once

#include "ui_common/MessageRouter.h"

// A window whose messages go through a MessageRouter, as the main window's do: a test registers
// the parts under test with router and so exercises their real routing.
class RoutedWindow final : public MessageTarget {
public:
    MessageRouter router;

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override { return router.Dispatch(msg, wParam, lParam); }

    // Drops every handler before the parts go; messages still delivered later find none (their
    // heap copies are still freed).
    void ForgetHandlers() { router = MessageRouter(); }
};
