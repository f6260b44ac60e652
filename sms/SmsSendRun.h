#pragma once

#include "engine/sms/SmsRecord.h"
#include "sms/SmsBatch.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class SmsStoreAccess;

// What a send run asks of the composer that runs it.
struct SmsSendHooks {
    std::function<void(const QString&)> progressText;
    // Lets pending events run, then whether the user asked to stop.
    std::function<bool()> cancelled;
    // Runs one store call and gives its result (off the UI thread in the program).
    std::function<int(const std::function<int()>&)> call;
    // Lets the user read the progress text: waits ms with events running.
    std::function<void(int ms)> pause;
};

// Sends text to each recipient in turn. A recipient the message could not reach gets a PC
// draft of it, each one reached a PC outbox copy; an edited PC draft is removed after the
// first recipient reached. partCount: the parts the text needs.
SmsBatchSummary SendToRecipients(SmsStoreAccess& store, const std::string& text,
                                 const std::vector<std::string>& recipients, int partCount,
                                 const SmsRecord* editedDraft, const SmsSendHooks& hooks);

// A PC record of box (stat 3 outbox, stat 4 drafts) holding text, to be stored.
SmsRecord PcRecord(std::uint8_t stat, const std::string& text);
