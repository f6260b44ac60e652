/*
 * Sends one text to each recipient in turn through SmsStoreAccess and keeps a PC copy for each
 * recipient. Every store call goes through hooks.call, and progress lines, cancel checks and
 * pauses go through the other hooks. Any hook left empty is skipped, and without call the work
 * runs directly. The summary counts the parts tried, sent and failed, and records whether the
 * store changed.
 */
#include "sms/SmsSendRun.h"

#include "engine/sms/TBL_sms.h"
#include "sms/SmsStoreAccess.h"
#include "ui_common/TResStringManager.h"

#include "platform/core/RecordFile.h"

#include <algorithm>
#include <cstring>

namespace {

// How long a recipient's outcome stays readable in the progress box.
constexpr int kReadPauseMs = 5000;
constexpr std::uint8_t kSentStat = 3;
constexpr std::uint8_t kDraftStat = 4;

QString To(const std::string& number)
{
    return GetString(2066_msg) + QString::fromStdString(number);
}

} // namespace

SmsRecord PcRecord(std::uint8_t stat, const std::string& text)
{
    // Zero-filled, so the text field stays null-padded after the copied prefix.
    SmsRecord record{};
    record.size = SmsRecord::RecordSize;
    record.storage = TBL_sms::PcStorage;
    record.stat = stat;
    // Stat 3 goes to box 2 (outbox). Every other stat, drafts included, goes to box 3.
    record.box = stat == kSentStat ? 2 : 3;
    // Copies at most sizeof text - 4 bytes of the text, so the last bytes of the field stay zero.
    const std::size_t n = platform::utf8PrefixLength(text, sizeof record.text - 4);
    std::memcpy(record.text, text.data(), n);
    return record;
}

SmsBatchSummary SendToRecipients(SmsStoreAccess& store, const std::string& text,
                                 const std::vector<std::string>& recipients, int partCount,
                                 const SmsRecord* editedDraft, const SmsSendHooks& hooks)
{
    auto call = [&](const std::function<int()>& work) { return hooks.call ? hooks.call(work) : work(); };
    auto show = [&](const QString& line) {
        if (hooks.progressText)
            hooks.progressText(line);
    };
    auto pause = [&] {
        if (hooks.pause)
            hooks.pause(kReadPauseMs);
    };
    // Only an edited draft kept on the PC is removed. An edited message from another storage or
    // box stays where it is.
    const bool draftToRemove = editedDraft && editedDraft->stat == kDraftStat && editedDraft->storage == TBL_sms::PcStorage;
    bool draftRemoved = false;
    SmsBatchSummary summary;
    for (const std::string& number : recipients) {
        show(QStringLiteral("%1,%2").arg(To(number), GetString(2057_msg)));
        // Cancellation is checked after the line is shown but before the recipient is counted, so
        // a stopped run leaves that recipient and all later ones out of the totals.
        if (hooks.cancelled && hooks.cancelled())
            break;
        // Each recipient adds partCount parts. sent is what the store reports, and failed gets the
        // rest. Example: partCount 3 with one part sent before an error adds 1 to succeeded and 2
        // to failed.
        summary.total += partCount;
        int sent = 0;
        const int result = call([&] { return store.SendText(text, number, TBL_sms::PcStorage, sent); });
        summary.succeeded += sent;
        std::uint8_t keptAs = kSentStat;
        if (result != 0) {
            summary.failed += std::max(partCount - sent, 0);
            QString why;
            if (result == TBL_sms::PcFull)
                why = GetString(2063_msg);
            else if (result == TBL_sms::BadRecipient)
                why = QStringLiteral("%1:%2").arg(QString::fromStdString(number), GetString(2041_msg));
            else
                why = QStringLiteral("%1,%2").arg(To(number), GetString(2065_msg));
            // A full store or a bad recipient also pauses before its line, so the previous line
            // stays readable. Every recipient still gets the pause at the end.
            if (result == TBL_sms::PcFull || result == TBL_sms::BadRecipient)
                pause();
            show(why);
            keptAs = kDraftStat;
        } else {
            if (draftToRemove && !draftRemoved) {
                draftRemoved = true;
                // The removal runs once, on the first recipient reached, and its failure does not
                // stop the run.
                if (call([&] { return store.RemoveMessage(*editedDraft); }) == 0)
                    summary.changed = true;
            }
            show(QStringLiteral("%1,%2").arg(To(number), GetString(2024_msg)));
        }
        // A recipient not reached gets a draft copy (stat 4), and a reached one gets a sent copy
        // (stat 3).
        const SmsRecord copy = PcRecord(keptAs, text);
        const int saved = call([&] { return store.StoreMessage(copy, number); });
        // A failed save is shown but adds nothing to failed.
        if (saved != 0) {
            pause();
            show(QStringLiteral("%1,%2:%3").arg(To(number), GetString(2064_msg),
                                                 GetString(saved == TBL_sms::PcFull ? 2063_msg : 4_msg)));
        } else {
            summary.changed = true;
        }
        pause();
    }
    return summary;
}
