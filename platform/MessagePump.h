#pragma once

namespace platform {

// Runs every message and event already queued for the UI thread, then returns.
void ProcessPendingMessages();

// Lets queued messages run while waiting ms milliseconds on platform::clock(). Messages posted
// during the wait run too. With a manual clock installed the time advances instead of passing.
void ProcessMessagesFor(int ms);

} // namespace platform
