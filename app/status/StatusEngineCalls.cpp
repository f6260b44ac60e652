/*
 * Forwards each StatusEngineCalls method straight to the matching device-engine function, passing
 * the caller's out-parameter by address. RealStatusEngineCalls hands out one function-local static
 * instance, built on first use and shared by every caller.
 */
#include "app/status/StatusEngineCalls.h"

namespace {

class RealCalls final : public StatusEngineCalls {
public:
    int GetCsq(std::int32_t& quality) override { return MEC_GetCsq(&quality); }
    int GetZdonPara(MEC_ZdonPara& para) override { return MEC_GetZdonPara(&para); }
    int GetNetworkPara(MEC_NetworkPara& para) override { return MEC_GetNetworkPara(&para); }
    int GetCspower(MEC_SupplyLevel& supply) override { return MEC_GetCspower(&supply); }
    int NetcardStop() override { return MEC_NetcardStop(); }
    // The engine takes the mode as a state number, converted here by StateNumber.
    int SetOperationMode(OperationMode mode) override { return MEC_SetOperationMode(StateNumber(mode)); }
};

} // namespace

StatusEngineCalls& RealStatusEngineCalls()
{
    static RealCalls calls;
    return calls;
}
