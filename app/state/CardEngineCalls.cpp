/*
 * Supplies the one process-wide CardEngineCalls, which forwards each call to the device engine's
 * MEC_ functions or to the settings store. Out-parameters are filled from what the engine writes,
 * and each status is handed back unchanged.
 */
#include "app/state/CardEngineCalls.h"

#include "devengine/devctl.h"
#include "engine/TBL_base.h"
#include "engine/bridge/Bl_facade.h"
#include "engine/bridge/Bl_startup.h"
#include "engine/settings/Settings.h"

#include <cstring>

namespace {

class RealCalls final : public CardEngineCalls {
public:
    int Echo() override { return MEC_Echo(); }
    int ClearEcho() override { return MEC_ClearEcho(); }
    int GetOperationMode(OperationMode& mode) override
    {
        // The mode is read into a byte and then cast, even when the status reports failure; in
        // that case mode is 0 unless the engine wrote something.
        std::uint8_t value = 0;
        const int status = MEC_GetOperationMode(&value);
        mode = static_cast<OperationMode>(value);
        return status;
    }
    int SetOperationMode(OperationMode mode) override { return MEC_SetOperationMode(StateNumber(mode)); }
    int GetPinState(std::uint8_t& state) override { return MEC_GetPinState(&state); }
    int SetPin(const char* pinOrPuk, const char* newPin) override { return MEC_SetPin(pinOrPuk, newPin); }
    int IfPinEnable(std::uint8_t& enabled) override { return MEC_IfPinEnable(&enabled); }
    int TestSimState(std::uint8_t& ready) override { return MEC_TestSimState(&ready); }
    int NetcardStart() override { return MEC_NetcardStart(); }
    int NetcardStop() override { return MEC_NetcardStop(); }
    int SetModemPara(const std::string& pdpType, const std::string& apn,
                     const std::string& pdpAddress) override
    {
        return MEC_SetModemPara(pdpType.c_str(), apn.c_str(), pdpAddress.c_str());
    }
    int SetIsDialing(std::uint8_t dialing) override { return MEC_setIsDialing(dialing); }
    int Poweroff() override { return MEC_Poweroff(0); }
    int EnableCheckCard() override { return MEC_enableCheckCard(); }
    int DisableCheckCard() override { return MEC_disableCheckCard(); }
    int GetEmergencyCall(std::vector<std::string>& numbers) override
    {
        // Value-initialised, so entries the engine leaves untouched read as empty and are skipped.
        MEC_EmergencyList list{};
        const int status = MEC_GetEmergencyCall(&list);
        // Cleared first, so numbers holds only this read's entries, even on a failed status.
        numbers.clear();
        for (const auto& entry : list.number) {
            // strnlen stops at the slot size, so an entry that fills its whole slot with no
            // terminating zero is cut at the slot's end.
            const std::string number(entry, strnlen(entry, MEC_EMERGENCY_ENTRY_SIZE));
            if (!number.empty())
                numbers.push_back(number);
        }
        return status;
    }
    int RefreshFieldSizes() override
    {
        // No business-logic root without a started engine: nothing to read yet.
        TBL_base* base = g_blBase;
        return base ? ::RefreshFieldSizes(base) : BL_ERR_NO_BASE;
    }
    int ReadDefaultModemParams(std::string& pdpType, std::string& apn,
                               std::string& pdpAddress) override
    {
        return ::ReadDefaultModemParams(pdpType, apn, pdpAddress);
    }
};

} // namespace

CardEngineCalls& RealCardEngineCalls()
{
    // A function-local static, built on first use and shared by every caller.
    static RealCalls calls;
    return calls;
}
