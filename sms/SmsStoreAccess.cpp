/*
 * Backs SmsStoreAccess with the engine's free store functions. Each call reads g_blBase afresh.
 * When it is null, the call returns the no-record code, 0, nothing or empty limits instead of
 * calling the store. RealSmsStore hands out one function-local instance. UsedParts and PartsOf
 * count the part slots of a long message.
 */
#include "sms/SmsStoreAccess.h"

#include "engine/TBL_base.h"
#include "engine/fieldsize/FieldLimits.h"
#include "engine/fieldsize/TBLSet.h"
#include "engine/bridge/Bl_facade.h"
#include "engine/sms/TBL_sms.h"

#include <memory>

namespace {

class EngineSmsStore final : public SmsStoreAccess {
public:
    // Only the low 16 bits of the result are returned.
    int InitSmsSet() override { return ::InitSmsSet() & 0xFFFF; }

    int LoadStorage(std::uint8_t storage) override
    {
        TBL_base* base = g_blBase.load();
        return base ? ::LoadStorage(base, storage) : TBL_sms::NoRecord;
    }

    int CountMessages(int what, std::uint8_t storage) override
    {
        TBL_base* base = g_blBase.load();
        // With no engine the count is 0, not an error code.
        return base ? ::CountMessages(base, what, storage) : 0;
    }

    void ForEachMessage(std::uint8_t box, std::uint8_t storage,
                        const std::function<void(const SmsRecord&)>& visit) override
    {
        TBL_base* base = g_blBase.load();
        if (!base)
            return;
        // One zero-filled record serves as the cursor. box and storage select what FirstMessage
        // and NextMessage walk, and both overwrite the same record, so visit must copy anything it
        // keeps.
        auto record = std::make_unique<SmsRecord>();
        *record = SmsRecord{};
        record->box = box;
        record->storage = storage;
        // The walk ends at the first non-zero result, whatever its code.
        for (int result = ::FirstMessage(base, record.get()); result == 0; result = ::NextMessage(base, record.get()))
            visit(*record);
    }

    int SendText(const std::string& text, const std::string& recipients, std::uint8_t storage,
                 int& sentParts) override
    {
        TBL_base* base = g_blBase.load();
        return base ? ::SendText(base, text, recipients, storage, &sentParts) : TBL_sms::NoRecord;
    }

    int StoreMessage(const SmsRecord& record, const std::string& recipients) override
    {
        TBL_base* base = g_blBase.load();
        return base ? ::StoreMessage(base, &record, recipients) : TBL_sms::NoRecord;
    }

    int RemoveMessage(const SmsRecord& record) override
    {
        TBL_base* base = g_blBase.load();
        return base ? ::RemoveMessage(base, &record) : TBL_sms::NoRecord;
    }

    int MarkRead(const SmsRecord& record, bool read) override
    {
        TBL_base* base = g_blBase.load();
        return base ? ::MarkRead(base, &record, read ? 1 : 0) : TBL_sms::NoRecord;
    }

    SmsTextMeasure MeasureText(const std::string& text) override
    {
        TBL_base* base = g_blBase.load();
        return base ? ::MeasureText(base, text) : SmsTextMeasure{};
    }

    SmsLimits Limits(std::uint8_t storage, SmsAlphabet alphabet) override
    {
        TBL_base* base = g_blBase.load();
        // Without an engine or its field-size set, all three limits are 0.
        if (!base || !base->m_set)
            return {};
        // Any alphabet other than Gsm7 uses the UCS-2 sizes.
        const std::uint8_t encoding = alphabet == SmsAlphabet::Gsm7 ? FieldLimits::EncodingDefault : FieldLimits::EncodingUcs2;
        const FieldLimits table = base->m_set->Limits(storage, encoding);
        // The message sizes the store sends with, the standard ones until the card tells its own.
        auto size = [&](int slot) {
            const std::uint32_t value = table.slot[slot];
            // A slot of 0 falls back to the standard size for the encoding. Capacity has no such
            // fallback and stays 0 when the card gives none.
            return static_cast<int>(value != 0 ? value : TBL_sms::StandardLimit(encoding, slot));
        };
        return {size(FieldLimits::singleLimit), size(FieldLimits::partLength),
                static_cast<int>(table.slot[FieldLimits::capacity])};
    }
};

} // namespace

SmsStoreAccess& RealSmsStore()
{
    // Built on first use as a single instance, and it holds no state of its own.
    static EngineSmsStore store;
    return store;
}

int UsedParts(const SmsRecord& record)
{
    // A single message counts 0 parts even if its slots hold something.
    if (!record.longMessage)
        return 0;
    int used = 0;
    for (const SmsPartSlot& slot : record.parts)
        used += slot.inUse ? 1 : 0;
    return used;
}

int PartsOf(const SmsRecord& record)
{
    const int used = UsedParts(record);
    // A long message with no slot in use still counts as 1.
    return used > 0 ? used : 1;
}
