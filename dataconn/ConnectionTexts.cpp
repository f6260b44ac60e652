/*
 * Turns connection figures into display text, with units and captions taken from the string table.
 */
#include "dataconn/ConnectionTexts.h"

#include "ui_common/TResStringManager.h"

namespace {

QString twoDigits(std::uint32_t value)
{
    // Pads to at least two digits and never truncates, so 100 hours prints all three.
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

QString fixed2(double value)
{
    // Always two decimals; the width of 3 only pads very short numbers.
    return QString::asprintf("%3.2f", value);
}

} // namespace

QString FormatDuration(std::uint32_t seconds)
{
    // 3725 seconds gives 01, 02 and 05, with the hour, minute and second texts between them.
    return twoDigits(seconds / 3600) + GetString(6001_msg) + twoDigits(seconds % 3600 / 60) + GetString(6002_msg)
           + twoDigits(seconds % 60) + GetString(6003_msg);
}

QString TrafficText(double totalKB)
{
    QString amount;
    // 1536 KB is below 1048576, so it shows as 1.50MB.
    if (totalKB < 1024)
        amount = fixed2(totalKB) + QStringLiteral("KB");
    else if (totalKB < 1048576)
        amount = fixed2(totalKB / 1024) + QStringLiteral("MB");
    else
        amount = fixed2(totalKB / 1048576) + QStringLiteral("GB");
    return GetString(6020_msg) + amount;
}

QString RateText(double rate)
{
    if (rate >= 1024)
        return fixed2(rate / 1024) + GetString(6022_msg);
    return fixed2(rate) + GetString(6053_msg);
}

QString ConnectionSummary(const ConnStats& stats)
{
    return GetString(1046_msg) + fixed2(stats.sentKB) + GetString(6004_msg) + QStringLiteral("\r\n")
           + GetString(1047_msg) + fixed2(stats.receivedKB) + GetString(6004_msg) + QStringLiteral("\r\n")
           + GetString(1048_msg) + FormatDuration(stats.durationSeconds);
}
