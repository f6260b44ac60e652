#pragma once

#include <string>

// Decides the automatic connection when packet service is seen: with app.ini's
// "automatically connect to the internet"/"yes" and "first connect to the internet"/"yes"
// both 1, clears the second and answers true, so one connection is made per card start.
bool TakeAutomaticConnection(const std::string& appIniPath);
