#pragma once

#include <array>
#include <cstdint>

// The traffic figures of one connection, advanced once a second from the interface counters.
struct ConnStats {
    // A raw counter above this is cleared so that a 32-bit count never wraps.
    static constexpr std::uint64_t kClearAbove = 4'290'000'000ULL;
    static constexpr int kRingSize = 5;

    struct RateSample {
        std::uint64_t sent = 0;
        std::uint64_t received = 0;
        std::uint32_t intervalMs = 0;
    };

    std::uint64_t rawSent = 0;
    std::uint64_t rawReceived = 0;
    std::uint64_t savedSent = 0;
    std::uint64_t savedReceived = 0;
    bool countersCleared = false;

    std::uint64_t totalSent = 0;
    std::uint64_t totalReceived = 0;
    std::uint64_t previousSent = 0;
    std::uint64_t previousReceived = 0;
    double sentKB = 0;
    double receivedKB = 0;

    std::array<RateSample, kRingSize> ring{};
    int writeIndex = 0;
    bool ringFull = false;
    double sendRate = 0;     // kilobits per second
    double receiveRate = 0;

    std::int64_t connectTickMs = 0;
    std::int64_t lastReadMs = 0;
    std::uint32_t intervalMs = 0;
    std::uint32_t durationSeconds = 0;
    // (timer interval in ms / 1000) x 128: bytes per interval to kilobits per second.
    int rateDivisor = 128;
};

// Starts the figures of a connection that came up at nowMs.
void ResetStatistics(ConnStats& stats, std::int64_t nowMs);

// Takes one reading of the raw counters at nowMs. Returns true when the counters must be
// cleared now (the totals so far are saved and later readings add to them).
bool UpdateStatistics(ConnStats& stats, std::uint64_t rawSent, std::uint64_t rawReceived, std::int64_t nowMs);
