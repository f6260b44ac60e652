/*
 * Copies the SMS record's bytes into the engine's struct, whose size is asserted equal to the
 * record's, and passes it on.
 */
#include "engine/settings/EngineSmsConfig.h"

#include "devengine/devctl.h"
#include "engine/settings/SmsConfigRecord.h"

#include <cstring>

void SendSmsConfigToEngine(const SmsConfigRecord& record)
{
    MEC_SmsConfigRecord config;
    static_assert(sizeof config == SmsConfigRecord::kSize);
    std::memcpy(&config, record.bytes().data(), sizeof config);
    MEC_SetSmsConfig(config);
}
