#pragma once

#include <string>

// The modem the program talks to: the MODEMDESK_DEVICE environment value when set, else app.ini
// [device] AtPort, else "auto" (the first USB modem found). "sim" and "sim:<scenario>" name the
// simulated card.
std::string ChooseDevice(const char* environmentValue, const std::string& appIniPath);

// The scenario of a "sim" or "sim:<scenario>" device ("ready" for plain "sim").
std::string SimScenarioOf(const std::string& device);
