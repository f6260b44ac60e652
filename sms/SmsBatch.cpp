/*
 * Runs deletes and transfers over a list of messages, one store call after another, and builds the
 * summary line shown afterwards. Both runs go through ForEach. ForEach checks for cancellation,
 * clears the unread notice and adds each record's parts to the total, and the step passed in adds
 * those same parts to succeeded or failed. Store calls go through the hooks' call runner when one
 * is set and run in place otherwise. A transfer saves a copy in the other storage with its time
 * stamp put back into the store's form, and deletes the original only after that save gave 0.
 */
#include "sms/SmsBatch.h"

#include "engine/FieldText.h"
#include "engine/sms/TBL_sms.h"
#include "sms/SmsListRules.h"
#include "sms/SmsStoreAccess.h"
#include "ui_common/TResStringManager.h"

#include <cstring>

namespace {

int Call(const SmsBatchHooks& hooks, const std::function<int()>& work)
{
    // With no call hook the work runs on the calling thread; either way its int result comes back
    // unchanged, and every caller here reads 0 as success.
    return hooks.call ? hooks.call(work) : work();
}

// Runs step over each message until the user cancels, with the unread notice cleared for
// an unread one and its parts counted in the total; step counts them as succeeded or failed.
SmsBatchSummary ForEach(const std::vector<SmsRecord>& messages, const SmsBatchHooks& hooks,
                        const std::function<void(const SmsRecord&, int parts, SmsBatchSummary&)>& step)
{
    SmsBatchSummary summary;
    for (const SmsRecord& record : messages) {
        // Cancellation is asked before a message, never during one, so a message already begun
        // always finishes and is counted; after a cancel the summary holds only the messages
        // reached.
        if (hooks.cancelled && hooks.cancelled())
            break;
        if (record.stat == 2 && hooks.unreadSeen)
            hooks.unreadSeen();
        // Counts are in parts, not messages: a message adds whatever PartsOf gives for it, so
        // total can be larger than messages.size().
        const int parts = PartsOf(record);
        summary.total += parts;
        step(record, parts, summary);
    }
    return summary;
}

// Maps a store failure code to a storage-full warning. SimFull and PcFull each pick one of two
// texts, and the long-message text is picked only when oneMessage is set and the record has used
// parts. Any other code gives no warning, so that failure is only counted.
std::optional<MsgId> FullText(int code, const SmsRecord& record, bool oneMessage)
{
    const bool isLong = oneMessage && UsedParts(record) > 0;
    if (code == TBL_sms::SimFull)
        return isLong ? 2037_msg : 2036_msg;
    if (code == TBL_sms::PcFull)
        return isLong ? 2063_msg : 2068_msg;
    return std::nullopt;
}

} // namespace

SmsBatchSummary DeleteMessages(SmsStoreAccess& store, const std::vector<SmsRecord>& messages, const SmsBatchHooks& hooks)
{
    return ForEach(messages, hooks, [&](const SmsRecord& record, int parts, SmsBatchSummary& summary) {
        // A failed delete leaves changed as it was, so a run in which every delete fails reports
        // no store change.
        if (Call(hooks, [&] { return store.RemoveMessage(record); }) == 0) {
            summary.succeeded += parts;
            summary.changed = true;
        } else {
            summary.failed += parts;
        }
    });
}

std::uint8_t TransferTarget(std::uint8_t storage)
{
    if (storage == TBL_sms::PcStorage)
        return TBL_sms::SimStorage;
    if (storage == TBL_sms::SimStorage)
        return TBL_sms::PcStorage;
    return storage;
}

SmsBatchSummary TransferMessages(SmsStoreAccess& store, const std::vector<SmsRecord>& messages,
                                 const SmsBatchHooks& hooks, bool oneMessage)
{
    // warned is shared by every message of one run, so at most one storage-full warning shows
    // however many saves fail.
    bool warned = false;
    return ForEach(messages, hooks, [&](const SmsRecord& record, int parts, SmsBatchSummary& summary) {
        SmsRecord moved = record;
        moved.storage = TransferTarget(record.storage);
        // Loaded rows hold the list's dd-mm-yyyy stamp, but the store wants yyyy-mm-dd back, so
        // the copy gets StoredTime's result; an unreadable stamp becomes empty.
        const std::string stored = StoredTime(std::string_view(record.timeStamp, strnlen(record.timeStamp, sizeof record.timeStamp)));
        // Zeroing first and copying at most size - 1 bytes keeps the copied stamp NUL-terminated
        // even if StoredTime's text were longer than the field.
        std::memset(moved.timeStamp, 0, sizeof moved.timeStamp);
        stored.copy(moved.timeStamp, sizeof moved.timeStamp - 1);
        // The number field is read up to its first NUL or its end, since it need not be
        // terminated.
        const std::string number(record.number, strnlen(record.number, sizeof record.number));
        const int saved = Call(hooks, [&] { return store.StoreMessage(moved, number); });
        if (saved != 0) {
            summary.failed += parts;
            const std::optional<MsgId> full = FullText(saved, record, oneMessage);
            if (full && !warned && hooks.warn) {
                warned = true;
                hooks.warn(*full);
            }
            return;
        }
        // changed is set as soon as the save succeeds, because the target now holds a copy even if
        // deleting the original fails; such a message counts as failed while being in both
        // storages.
        summary.changed = true;
        if (Call(hooks, [&] { return store.RemoveMessage(record); }) == 0)
            summary.succeeded += parts;
        else
            summary.failed += parts;
    });
}

QString SummaryText(MsgId title, const SmsBatchSummary& summary)
{
    return QStringLiteral("%1:%2, %3:%4, %5:%6")
        .arg(GetString(title))
        .arg(summary.total)
        .arg(GetString(1_msg))
        .arg(summary.succeeded)
        .arg(GetString(2_msg))
        .arg(summary.failed);
}
