/*
 * Keeps the last five supply samples in a ring and turns each new sample's average into one
 * status-bar step.
 */
#include "app/status/SupplyMonitor.h"

SupplyMonitor::Step SupplyMonitor::AddSample(std::int32_t sample)
{
    m_ring[m_position] = sample;
    // During warm-up, only slots 0 to position are averaged: the third sample averages three. Once
    // slot 4 is written, all five count.
    const int count = m_warmingUp ? m_position + 1 : kSlots;
    if (m_position == kSlots - 1)
        m_warmingUp = false;
    m_position = (m_position + 1) % kSlots;

    // 64-bit sum: samples come from the modem and may be anything.
    std::int64_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum += m_ring[i];
    const auto average = static_cast<int>(sum / count);

    // A zero sample turns the radio off even when the average is still high.
    if (average == 0 || sample == 0) {
        m_warnings = 0;
        return {Action::RadioOffEmpty, 0, average};
    }
    if (average < 0)
        return {Action::None, 0, average};
    if (average >= 1 && average <= 175) {
        m_warnings = 0;
        return {Action::RadioOffLow, 0, average};
    }
    if (average >= 176 && average <= 183) {
        const bool warn = m_warnings == 0;
        // The counter cycles 0 to 14, so the notice comes on the first of every fifteen readings
        // in this band. Every other band except a negative average resets it.
        m_warnings = (m_warnings + 1) % 15;
        return {warn ? Action::Warn : Action::Low, 1, average};
    }
    m_warnings = 0;
    if (average >= 184 && average <= 187)
        return {Action::Image, 2, average};
    if (average >= 188 && average <= 195)
        return {Action::Image, 3, average};
    if (average >= 196 && average <= 255)
        return {Action::Image, 4, average};
    return {Action::Hide, 0, average};
}
