#pragma once

#include "devengine/at/UnsolicitedCodes.h"
#include "devengine/engine/Engine.h"
#include "devengine/sms/MessageListing.h"

#include <string_view>

namespace devengine {

// Storage codes of the SMS calls: 0 SIM ("SM"), 1 modem memory ("ME"), 2 PC (db.dat).
constexpr std::uint8_t kSimStorage = 0;
constexpr std::uint8_t kModemStorage = 1;
constexpr std::uint8_t kPcStorage = 2;

// The card memory of a storage code ("SM", "ME"), nullptr for the PC storage or others.
const char* memoryNameOf(std::uint8_t storage);
// The storage code of a +CPMS memory name; -1 for one the program does not use.
int storageCodeOf(std::string_view memory);

// Points the card's read (and, with forWriting, write) storage at the storage's memory with
// +CPMS; the storage for incoming messages stays as the user chose it.
int selectMemory(Engine& engine, std::uint8_t storage, bool forWriting);

// AT+CMGR on the storage's memory.
int readCardMessage(Engine& engine, std::uint8_t storage, unsigned index, sms::ListedPdu& out);

// PDU mode, and new messages stored and announced (+CMTI), class 0 and delivery reports
// routed directly (+CMT, +CDS). The first failure is returned.
int initMessaging(Engine& engine);

// Turns +CMTI, +CMT, +CDS and +CDSI into the program's SMS callbacks. Runs on the event thread.
void handleMessageReport(Engine& engine, const at::UnsolicitedReport& report);

} // namespace devengine
