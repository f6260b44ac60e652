#include "app/power/SuspendPolicy.h"

bool MustRefuseSuspend(const SuspendConditions& conditions)
{
    return conditions.denyFlag || conditions.callState != 0 || conditions.dataState != 0
        || conditions.ussdPending || conditions.busy;
}
