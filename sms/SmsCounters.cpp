/*
 * Builds the start page's counter lines and the full-storage warning from the store's counts and
 * capacities. Each line reads "<label>:<n> <unit>". Box counts are asked by box code and storage,
 * and SIM figures are left out until simLoaded says the SIM was read. Capacities come from the
 * limits of the GSM 7-bit alphabet.
 */
#include "sms/SmsCounters.h"

#include "engine/sms/TBL_sms.h"
#include "sms/SmsStoreAccess.h"
#include "ui_common/TResStringManager.h"

namespace {

// The box code the full checks pass to CountMessages, where the page's box lines pass 1, 2 and 3.
constexpr int kTotal = 0;

int Capacity(SmsStoreAccess& store, std::uint8_t storage)
{
    return store.Limits(storage, SmsAlphabet::Gsm7).capacity;
}

QString Count(MsgId label, int count)
{
    return QStringLiteral("%1:%2 %3").arg(GetString(label)).arg(count).arg(GetString(2049_msg));
}

} // namespace

SmsCounterTexts CounterTexts(SmsStoreAccess& store, bool simLoaded)
{
    auto box = [&](MsgId label, int what) {
        QString text = Count(label, store.CountMessages(what, TBL_sms::PcStorage));
        if (simLoaded)
            text += QLatin1Char(' ') + Count(2023_msg, store.CountMessages(what, TBL_sms::SimStorage));
        return text;
    };
    SmsCounterTexts texts;
    texts.inbox = box(2020_msg, 1);
    texts.outbox = box(2021_msg, 2);
    texts.drafts = box(2022_msg, 3);
    if (simLoaded)
        texts.simCapacity = Count(2052_msg, Capacity(store, TBL_sms::SimStorage));
    texts.pcCapacity = Count(2070_msg, Capacity(store, TBL_sms::PcStorage));
    return texts;
}

std::optional<MsgId> FullStorageWarning(SmsStoreAccess& store, bool simLoaded)
{
    const int simCapacity = Capacity(store, TBL_sms::SimStorage);
    const int pcCapacity = Capacity(store, TBL_sms::PcStorage);
    // The SIM counts as full only at exactly its capacity, and only with a positive one; the PC
    // counts as full at its capacity or above.
    const bool simFull = simLoaded && simCapacity > 0 && store.CountMessages(kTotal, TBL_sms::SimStorage) == simCapacity;
    const bool pcFull = pcCapacity >= 1 && store.CountMessages(kTotal, TBL_sms::PcStorage) >= pcCapacity;
    // With both full, one combined warning replaces the two single ones.
    if (simFull && pcFull)
        return 2069_msg;
    if (pcFull)
        return 2068_msg;
    if (simFull)
        return 2036_msg;
    return std::nullopt;
}
