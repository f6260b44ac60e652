/*
 * Decides from update.ini's entries whether a check is due, and counts the launcher's ticks up to
 * the decision. UpdateLauncher reads the ini once, then calls UpdateDue on every tick from the
 * decision tick on.
 */
#include "settings/UpdateSchedule.h"

#include "platform/core/ProfileIni.h"

#include <QStringList>

#include <cstdlib>

std::optional<QDate> ParseUpdateDate(const QString& text)
{
    // Text with two dots splits into three parts; any other separator leaves one part and fails.
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    bool okYear = false;
    bool okMonth = false;
    bool okDay = false;
    const QDate date(parts[0].toInt(&okYear), parts[1].toInt(&okMonth), parts[2].toInt(&okDay));
    // A failed number or an impossible date such as month 13 both give nothing.
    if (!okYear || !okMonth || !okDay || !date.isValid())
        return std::nullopt;
    return date;
}

bool UpdateDue(int updateType, const QString& lastUpdate, const QDate& today)
{
    if (updateType == static_cast<int>(UpdateType::EveryStart))
        return true;
    const std::optional<QDate> last = ParseUpdateDate(lastUpdate);
    if (!last)
        return true;
    // Taking the absolute value makes a future last date count like a past one.
    const qint64 days = std::llabs(last->daysTo(today));
    if (updateType == static_cast<int>(UpdateType::Weekly))
        return days / 7 >= 1;
    // Worked cases: 30 days gives 30 / 30.4375 = 0.98, truncated to 0, so not due; 31 days gives
    // 1.02, so due.
    return static_cast<qint64>(static_cast<double>(days) / 30.4375) >= 1;
}

void UpdateLauncher::ReadSettings(const std::string& updateIniPath)
{
    const std::string use = platform::GetPrivateProfileString("CONFIG", "UseUpdate", "", 255, updateIniPath);
    // UseUpdate switches the check on only for exactly "1"; any other non-empty text switches it
    // off.
    if (!use.empty())
        m_enabled = use == "1";
    const std::string type = platform::GetPrivateProfileString("CONFIG", "UpdateType", "", 255, updateIniPath);
    // The text read detects a missing entry; the int read then falls back to the current type.
    if (!type.empty())
        m_type = platform::GetPrivateProfileInt("CONFIG", "UpdateType", m_type, updateIniPath);
    const std::string last = platform::GetPrivateProfileString("CONFIG", "LastUpdateTime", "", 255, updateIniPath);
    if (!last.empty())
        m_lastUpdate = QString::fromStdString(last);
}

UpdateLauncher::Tick UpdateLauncher::OnTick(const QDate& today)
{
    Tick tick = Tick::Wait;
    // Ticks 0 to 119 wait, and the tick counted 120 decides. The form stops its timer on either
    // decision.
    if (m_ticks >= kDecisionTick)
        tick = UpdateDue(m_type, m_lastUpdate, today) ? Tick::StopAndCheck : Tick::StopNotDue;
    ++m_ticks;
    return tick;
}
