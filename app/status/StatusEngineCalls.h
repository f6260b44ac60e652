#pragma once

#include "devengine/devctl.h"

#include "engine/AppStates.h"

#include <cstdint>

// The device-engine calls of the status bar, the supply poll and the balance poll; the real
// engine by default, a fake in tests. Results follow the engine: low 16 bits 0 on success.
class StatusEngineCalls {
public:
    virtual ~StatusEngineCalls() = default;

    virtual int GetCsq(std::int32_t& quality) = 0;
    virtual int GetZdonPara(MEC_ZdonPara& para) = 0;
    virtual int GetNetworkPara(MEC_NetworkPara& para) = 0;
    virtual int GetCspower(MEC_SupplyLevel& supply) = 0;
    virtual int NetcardStop() = 0;
    virtual int SetOperationMode(OperationMode mode) = 0;
};

// The calls of the real device engine.
StatusEngineCalls& RealStatusEngineCalls();
