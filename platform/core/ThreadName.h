#pragma once

namespace platform {

// Names the calling thread as tools show it (top -H, /proc/PID/task/*/comm, a debugger); at most
// 15 characters are kept. The program's threads are named md-*, the simulated card's sim-*.
void nameThisThread(const char* name);

} // namespace platform
