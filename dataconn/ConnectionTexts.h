#pragma once

#include "dataconn/ConnStats.h"

#include <QString>

#include <cstdint>

// "01" + hours text + "02" + minutes text + "05" + seconds text.
QString FormatDuration(std::uint32_t seconds);
// Sent plus received, in KB, MB or GB by size, after the traffic caption.
QString TrafficText(double totalKB);
// A rate in kbit/s, or in Mbit/s from 1024 on.
QString RateText(double rate);
// The tray's summary of a connection: sent, received and duration on three lines.
QString ConnectionSummary(const ConnStats& stats);
