#pragma once

#include "engine/card/CardRecords.h"

#include <QString>

// The message for a modem port that could not be opened, naming the fix; empty when there is
// no problem. ruleFile is the udev rule that tells ModemManager to leave modems alone.
QString PortProblemMessage(const PortProblem& problem, bool heldByModemManager, const QString& ruleFile);

// True when ModemManager holds the port: its process holds it, or, when the holder cannot be
// seen, its name org.freedesktop.ModemManager1 is on the system bus.
bool HeldByModemManager(const PortProblem& problem);
