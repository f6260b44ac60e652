#pragma once

#include "engine/sms/SmsRecord.h"
#include "ui_common/MsgId.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class SmsStoreAccess;

// The parts an operation over several messages counted: all, those that succeeded and those
// that failed.
struct SmsBatchSummary {
    int total = 0;
    int succeeded = 0;
    int failed = 0;
    // Whether the store changed (something deleted or saved).
    bool changed = false;
};

// What a run over several messages asks of the window that runs it.
struct SmsBatchHooks {
    // Whether the user cancelled; asked before each message (pending events run first).
    std::function<bool()> cancelled;
    // Runs one store call and gives its result (the windows run it off the UI thread).
    std::function<int(const std::function<int()>&)> call;
    // An unread message is about to go: the new-message notice is cleared.
    std::function<void()> unreadSeen;
    // A storage-full failure to tell the user (shown once per run).
    std::function<void(MsgId)> warn;
};

// Deletes each message in turn.
SmsBatchSummary DeleteMessages(SmsStoreAccess& store, const std::vector<SmsRecord>& messages, const SmsBatchHooks& hooks);

// Where a transfer puts a message of storage: SIM for the PC, the PC for the SIM, the modem
// memory stays.
std::uint8_t TransferTarget(std::uint8_t storage);
// Moves each message (time stamps in the list's form) to the other storage: saved there with
// its own number and time, then deleted here. oneMessage: the reader's wording of a full
// storage, which tells a long message apart.
SmsBatchSummary TransferMessages(SmsStoreAccess& store, const std::vector<SmsRecord>& messages,
                                 const SmsBatchHooks& hooks, bool oneMessage = false);

// "<title>:<total>, <Succeeded>:<n>, <Failed>:<n>".
QString SummaryText(MsgId title, const SmsBatchSummary& summary);
