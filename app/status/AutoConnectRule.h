#pragma once

#include <functional>
#include <string>

// The automatic connection when packet service is seen: with app.ini's "automatically connect
// to the internet"/"yes" and "first connect to the internet"/"yes" both 1, runs start and,
// only when start answers that the connection really began, clears the second key, so one
// connection is made per card start. True when the connection began and the key was cleared.
bool RunAutomaticConnection(const std::string& appIniPath, const std::function<bool()>& start);
