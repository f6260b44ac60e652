/*
 * Suspend is refused as soon as any one of the five conditions holds.
 */
#include "app/power/SuspendPolicy.h"

bool MustRefuseSuspend(const SuspendConditions& conditions)
{
    return conditions.denyFlag || conditions.callState != CallState::Idle ||
           conditions.connectionState != ConnectionState::Idle
        || conditions.ussdPending || conditions.busy;
}
