#pragma once

class SmsConfigRecord;

// Hands the SMS options to the device engine with MEC_SetSmsConfig; the engine's status
// is of no interest to the settings store.
void SendSmsConfigToEngine(const SmsConfigRecord& record);
