#pragma once

#include "platform/dialup/PppSystem.h"

#include <functional>
#include <string>

// The modem's data port for the dial-up: app.ini [device] DataPort when set, else the port
// the device choice offers (the simulated card's data port), else none.
std::string ChooseDataPort(const std::string& appIniPath);
// Installs where the chosen device's data port comes from (empty function: none).
void SetDataPortSource(std::function<std::string()> source);

// The dial-up's programs and places: the defaults, overridden by app.ini [dialup]
// Pppd, Chat, NetRoot, RunRoot.
platform::dialup::PppPaths ChoosePppPaths(const std::string& appIniPath);
// Where the connection's files are written: app.ini [dialup] DataDir, else the user's data
// directory.
std::string ChooseDialDataDir(const std::string& appIniPath);
