/*
 * Keeps traffic totals and rates running across counter clears. Each reading adds the saved totals
 * to the raw counters and records the growth since the last reading in a five-slot ring. Once the
 * ring is full, the rates come from the whole ring.
 */
#include "dataconn/ConnStats.h"

void ResetStatistics(ConnStats& stats, std::int64_t nowMs)
{
    // Only the divisor survives a reset, since it follows the timer interval and not the
    // connection.
    const int divisor = stats.rateDivisor;
    stats = ConnStats{};
    stats.rateDivisor = divisor;
    stats.connectTickMs = nowMs;
    stats.lastReadMs = nowMs;
}

bool UpdateStatistics(ConnStats& s, std::uint64_t rawSent, std::uint64_t rawReceived, std::int64_t nowMs)
{
    s.intervalMs = std::uint32_t(nowMs - s.lastReadMs);
    s.lastReadMs = nowMs;
    s.rawSent = rawSent;
    s.rawReceived = rawReceived;
    // After a clear the raw counters restart from zero, so the saved totals are added back. A
    // second clear saves that sum again, so the totals keep growing.
    s.totalSent = rawSent + (s.countersCleared ? s.savedSent : 0);
    s.totalReceived = rawReceived + (s.countersCleared ? s.savedReceived : 0);

    const bool clear = rawSent > ConnStats::kClearAbove || rawReceived > ConnStats::kClearAbove;
    if (clear) {
        s.savedSent = s.totalSent;
        s.savedReceived = s.totalReceived;
        s.countersCleared = true;
    }
    s.sentKB = double(s.totalSent) / 1024;
    s.receivedKB = double(s.totalReceived) / 1024;

    // A total that went backwards gives zero growth rather than a wrapped unsigned value.
    const std::uint64_t sentDelta = s.totalSent > s.previousSent ? s.totalSent - s.previousSent : 0;
    const std::uint64_t receivedDelta = s.totalReceived > s.previousReceived ? s.totalReceived - s.previousReceived : 0;
    s.ring[std::size_t(s.writeIndex)] = {sentDelta, receivedDelta, s.intervalMs};
    if (++s.writeIndex == ConnStats::kRingSize) {
        s.writeIndex = 0;
        s.ringFull = true;
    }

    if (s.ringFull) {
        std::uint64_t sent = 0, received = 0, ms = 0;
        for (const ConnStats::RateSample& r : s.ring) {
            sent += r.sent;
            received += r.received;
            ms += r.intervalMs;
        }
        // Whole seconds, as the rate is shown; a burst of readings inside one second has none.
        const std::uint64_t seconds = ms / 1000;
        // With the default divisor of 128, five samples of 128000 bytes over 5000 ms give 640000 /
        // (5 x 128) = 1000 kbit/s.
        s.sendRate = seconds ? double(sent) / double(seconds * std::uint64_t(s.rateDivisor)) : 0;
        s.receiveRate = seconds ? double(received) / double(seconds * std::uint64_t(s.rateDivisor)) : 0;
    } else {
        // Until the ring fills, the rate is the last reading's growth alone: 2048 bytes / 128 =
        // 16.
        s.sendRate = double(sentDelta) / s.rateDivisor;
        s.receiveRate = double(receivedDelta) / s.rateDivisor;
    }
    s.durationSeconds = std::uint32_t((nowMs - s.connectTickMs) / 1000);
    s.previousSent = s.totalSent;
    s.previousReceived = s.totalReceived;
    return clear;
}
