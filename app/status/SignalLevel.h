#pragma once

#include <QString>

// The signal level 0 to 5 drawn for quality q (MEC_GetCsq, -1 on failure): 1 for 3 to 6,
// 2 for 7 to 9, 3 for 10 to 12, 4 for 13 to 15, 5 for 16 to 31, and 0 without service.
int SignalLevelFor(int quality, int serviceFlag);

// The operator name as shown: the two names that have a text of their own by number, "Not Found"
// as its text, every other name as received.
QString OperatorDisplayName(const QString& name);
