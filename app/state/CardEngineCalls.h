#pragma once

#include "engine/AppStates.h"

#include <cstdint>
#include <string>
#include <vector>

// The calls below the main window's state machine, close request and power handling: the
// device engine's card, SIM and PIN calls, the field-size refresh and the default profile's
// modem parameters. The real ones by default; tests wrap them to inject failures. Results
// follow the engine: low 16 bits 0 on success.
class CardEngineCalls {
public:
    virtual ~CardEngineCalls() = default;

    virtual int Echo() = 0;
    virtual int ClearEcho() = 0;
    virtual int GetOperationMode(OperationMode& mode) = 0;
    virtual int SetOperationMode(OperationMode mode) = 0;
    virtual int GetPinState(std::uint8_t& state) = 0;
    virtual int SetPin(const char* pinOrPuk, const char* newPin) = 0;
    virtual int IfPinEnable(std::uint8_t& enabled) = 0;
    virtual int TestSimState(std::uint8_t& ready) = 0;
    virtual int NetcardStart() = 0;
    virtual int NetcardStop() = 0;
    virtual int SetModemPara(const std::string& pdpType, const std::string& apn,
                             const std::string& pdpAddress) = 0;
    virtual int SetIsDialing(std::uint8_t dialing) = 0;
    virtual int Poweroff() = 0;
    virtual int EnableCheckCard() = 0;
    virtual int DisableCheckCard() = 0;
    // The card's emergency numbers (the fixed ones first, then the SIM's).
    virtual int GetEmergencyCall(std::vector<std::string>& numbers) = 0;
    // RefreshFieldSizes of the running engine's TBLSet.
    virtual int RefreshFieldSizes() = 0;
    // The settings store's ReadDefaultModemParams: 1 when defaultcfg.ran was read, 0 when not.
    virtual int ReadDefaultModemParams(std::string& pdpType, std::string& apn,
                                       std::string& pdpAddress) = 0;
};

// The calls of the real device engine and settings store.
CardEngineCalls& RealCardEngineCalls();
