/*
 * Translates pppd's exit status into the dial-up error numbers, folding several statuses into one
 * code where they share a cause.
 */
#include "platform/dialup/RasErrors.h"

namespace platform::dialup {

RasError RasErrorOfPppdExit(int exitStatus)
{
    // pppd(8), EXIT STATUS.
    switch (exitStatus) {
    case 0: return RasOk;
    case 2: return RasOptionsRefused;
    case 3: return RasAccessDenied;
    case 4: return RasNoPppSupport;
    case 5: return RasUserEnded;
    case 6: return RasPortInUse;
    case 7: return RasPortNotOpened;
    case 8:
    case 9:
    case 18: return RasNotConnected;
    case 10:
    case 17: return RasNegotiationFailed;
    case 11:
    case 19: return RasAuthenticationFailed;
    case 12:
    case 13:
    case 15:
    case 16: return RasConnectionClosed;
    // Statuses not listed, such as 1 or 14, and any negative value become RasUnknown.
    default: return RasUnknown;
    }
}

} // namespace platform::dialup
