#pragma once

#include "engine/sms/SmsRecord.h"

#include <cstdint>
#include <functional>
#include <string>

// The limits of one storage in one alphabet, from the card's field sizes.
struct SmsLimits {
    int singleLimit = 0; // the longest text sent as one message
    int partLength = 0;  // characters per part of a long message
    int capacity = 0;    // messages the storage holds
};

// The alphabets of SmsStoreAccess::Limits.
enum class SmsAlphabet { Gsm7, Ucs2 };

// The SMS store as the SMS windows reach it. RealSmsStore() forwards to the running engine's
// store; benchmarks and tests of the windows' rules may hand the windows another. Results are
// the store's codes (0 success).
class SmsStoreAccess {
public:
    virtual ~SmsStoreAccess() = default;

    // The card's message service set up for use (before its memories are read).
    virtual int InitSmsSet() = 0;
    virtual int LoadStorage(std::uint8_t storage) = 0;
    // what: 0 storage total, 1 inbox, 2 outbox, 3 drafts.
    virtual int CountMessages(int what, std::uint8_t storage) = 0;
    // Calls visit with each record of box (0 every box) in storage, in the store's order, with
    // the contact name filled in.
    virtual void ForEachMessage(std::uint8_t box, std::uint8_t storage,
                                const std::function<void(const SmsRecord&)>& visit) = 0;
    virtual int SendText(const std::string& text, const std::string& recipients, std::uint8_t storage,
                         int& sentParts) = 0;
    virtual int StoreMessage(const SmsRecord& record, const std::string& recipients) = 0;
    virtual int RemoveMessage(const SmsRecord& record) = 0;
    virtual int MarkRead(const SmsRecord& record, bool read) = 0;
    virtual SmsTextMeasure MeasureText(const std::string& text) = 0;
    // The limits of storage in alphabet; all 0 while the card's field sizes are unknown.
    virtual SmsLimits Limits(std::uint8_t storage, SmsAlphabet alphabet) = 0;
};

// The running engine's store; every call fails with the store's "no record" code while the
// engine is down.
SmsStoreAccess& RealSmsStore();

// How many parts a record stands for: the parts in use of a long message, else 1.
int PartsOf(const SmsRecord& record);
// The parts in use of a long message (0 for a single message).
int UsedParts(const SmsRecord& record);
