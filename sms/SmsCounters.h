#pragma once

#include "ui_common/MsgId.h"

#include <QString>

#include <optional>

class SmsStoreAccess;

// The SMS start page's counter texts: the three boxes with their PC (and, once the SIM was
// read, SIM) counts, and the capacities.
struct SmsCounterTexts {
    QString inbox;
    QString outbox;
    QString drafts;
    QString simCapacity; // empty until the SIM was read
    QString pcCapacity;
};
SmsCounterTexts CounterTexts(SmsStoreAccess& store, bool simLoaded);

// The warning for full storages when the SMS area opens: both full, the PC full or the SIM
// full (only once its messages were read); none when there is room.
std::optional<MsgId> FullStorageWarning(SmsStoreAccess& store, bool simLoaded);
