/*
 * Reads and writes the [traffic] allowance in an ini file, works out the day the current billing
 * month began, and decides when a notice or a disconnect is due. TrafficLimitWatch keeps the
 * period it last saw and two flags. It clears both flags whenever Check is given a different
 * period start, so each step can come again in a new month.
 */
#include "dataconn/TrafficLimit.h"

#include "platform/core/ProfileIni.h"

#include <algorithm>

TrafficLimitSettings ReadTrafficLimit(const std::string& ini)
{
    TrafficLimitSettings s;
    // A negative stored limit reads as 0, which Enabled() treats as no allowance. BillingDay is
    // forced into 1 to 31 and NoticePercent into 1 to 100, and only a stored 1 turns
    // DisconnectAtLimit on.
    s.limitMB = std::uint64_t(std::max(0, platform::GetPrivateProfileInt("traffic", "LimitMB", 0, ini)));
    s.billingDay = std::clamp(platform::GetPrivateProfileInt("traffic", "BillingDay", 1, ini), 1, 31);
    s.noticePercent = std::clamp(platform::GetPrivateProfileInt("traffic", "NoticePercent", 90, ini), 1, 100);
    s.disconnectAtLimit = platform::GetPrivateProfileInt("traffic", "DisconnectAtLimit", 0, ini) == 1;
    return s;
}

bool WriteTrafficLimit(const std::string& ini, const TrafficLimitSettings& s)
{
    bool written = true;
    for (const auto& [key, value] : {std::pair{"LimitMB", std::to_string(s.limitMB)},
                                     std::pair{"BillingDay", std::to_string(s.billingDay)},
                                     std::pair{"NoticePercent", std::to_string(s.noticePercent)},
                                     std::pair{"DisconnectAtLimit", std::string(s.disconnectAtLimit ? "1" : "0")}})
        written = platform::WritePrivateProfileString("traffic", key, value, ini) && written;
    return written;
}

QDate BillingPeriodStart(const QDate& today, int billingDay)
{
    const auto startIn = [billingDay](int year, int month) {
        const QDate first(year, month, 1);
        return QDate(year, month, std::min(billingDay, first.daysInMonth()));
    };
    const QDate thisMonth = startIn(today.year(), today.month());
    // Example: with billing day 15 and today the 10th, this month's 15th is still ahead, so the
    // previous month's 15th is returned. Billing day 31 in a 30-day month gives the 30th.
    if (thisMonth <= today)
        return thisMonth;
    const QDate previous = today.addMonths(-1);
    return startIn(previous.year(), previous.month());
}

LimitStep TrafficLimitWatch::Check(const QDate& periodStart, std::uint64_t bytes)
{
    if (!m_settings.Enabled())
        return LimitStep::None;
    if (periodStart != m_period) {
        m_period = periodStart;
        m_noticed = m_disconnected = false;
    }
    const std::uint64_t limit = m_settings.LimitBytes();
    // A disconnect also sets m_noticed, so no notice follows it in the same period.
    if (m_settings.disconnectAtLimit && bytes >= limit && !m_disconnected) {
        m_disconnected = m_noticed = true;
        return LimitStep::Disconnect;
    }
    // Example: 100 MB is 104857600 bytes, so with NoticePercent 90 the notice comes once the count
    // reaches 94371840 bytes.
    if (bytes * 100 >= limit * std::uint64_t(m_settings.noticePercent) && !m_noticed) {
        m_noticed = true;
        return LimitStep::Notice;
    }
    return LimitStep::None;
}
