/*
 * Maps a quality reading to a signal level 0 to 5, for example 14 to 4, giving 0 unless the
 * service flag is 1 and quality lies in 3 to 31, and swaps three operator names for message texts.
 */
#include "app/status/SignalLevel.h"

#include "ui_common/TResStringManager.h"

int SignalLevelFor(int quality, int serviceFlag)
{
    if (serviceFlag != 1 || quality < 3 || quality > 31)
        return 0;
    if (quality <= 6)
        return 1;
    if (quality <= 9)
        return 2;
    if (quality <= 12)
        return 3;
    if (quality <= 15)
        return 4;
    return 5;
}

QString OperatorDisplayName(const QString& name)
{
    if (name == QLatin1String("China Mobile"))
        return GetString(1077_msg);
    if (name == QLatin1String("China Unicom"))
        return GetString(1078_msg);
    if (name == QLatin1String("Not Found"))
        return GetString(1084_msg);
    return name;
}
