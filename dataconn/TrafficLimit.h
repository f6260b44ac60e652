#pragma once

#include <QDate>

#include <cstdint>
#include <string>

// The user's monthly traffic allowance: app.ini [traffic] LimitMB (0: none), BillingDay
// (1 to 31, the day a new month of the contract begins), NoticePercent and DisconnectAtLimit.
struct TrafficLimitSettings {
    std::uint64_t limitMB = 0;
    int billingDay = 1;
    int noticePercent = 90;
    bool disconnectAtLimit = false;

    bool Enabled() const { return limitMB > 0; }
    std::uint64_t LimitBytes() const { return limitMB * 1024 * 1024; }
};

TrafficLimitSettings ReadTrafficLimit(const std::string& appIniPath);
// Keeps the allowance in app.ini; false when the file could not be written.
bool WriteTrafficLimit(const std::string& appIniPath, const TrafficLimitSettings& settings);

// The first day of the billing month that holds today: the billing day of this month, or of the
// month before when it is still ahead; a billing day past a month's end is its last day.
QDate BillingPeriodStart(const QDate& today, int billingDay);

// What the traffic of a billing month calls for.
enum class LimitStep { None, Notice, Disconnect };

// Follows one billing month's traffic; the notice and the disconnect are each called for once a
// month.
class TrafficLimitWatch {
public:
    explicit TrafficLimitWatch(TrafficLimitSettings settings = {}) : m_settings(settings) {}

    const TrafficLimitSettings& Settings() const { return m_settings; }
    LimitStep Check(const QDate& periodStart, std::uint64_t bytesThisPeriod);

private:
    TrafficLimitSettings m_settings;
    QDate m_period;
    bool m_noticed = false;
    bool m_disconnected = false;
};
