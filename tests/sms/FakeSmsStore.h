/*
 * Stands in for SmsStoreAccess with three in-memory lists of SmsRecord, indexed by the record's
 * storage number, each with its own capacity. Add stamps each record with a running index, which
 * RemoveMessage later matches. SendText looks up refusedNumbers by the whole recipients string;
 * otherwise it reports the part count from MeasureText. StoreMessage refuses a record whose parts
 * would overrun the storage's capacity. Every send, store and remove is logged in calls, so tests
 * can assert the exact order of operations.
 */
#pragma once

#include "engine/sms/GsmAlphabet.h"
#include "engine/sms/TBL_sms.h"
#include "platform/core/Utf.h"
#include "sms/SmsStoreAccess.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// The SMS store in memory for the SMS windows' rules: one list per storage with its capacity,
// the standard message sizes, and the results to give for chosen numbers.
class FakeSmsStore final : public SmsStoreAccess {
public:
    // Storage 0 holds 30 by default, 1 holds 100 and 2 holds 1000. The tests treat 0 as the SIM
    // and 2 as the PC.
    std::array<std::vector<SmsRecord>, 3> lists;
    std::array<int, 3> capacity{30, 100, 1000};
    // Sending to one of these numbers fails with its code after the parts given.
    struct Refusal {
        int code;
        int partsSent;
    };
    // The key is compared with the entire recipients argument, so a refusal matches only that
    // exact string.
    std::map<std::string, Refusal> refusedNumbers;
    // Entries take the forms "send <recipients>", "store <storage> <recipients>" and "remove
    // <index>". The run tests compare these strings exactly.
    std::vector<std::string> calls;

    static SmsRecord Message(std::uint8_t storage, std::uint8_t stat, const char* number, const char* text = "hi",
                             int parts = 0)
    {
        SmsRecord r{};
        r.size = SmsRecord::RecordSize;
        r.storage = storage;
        r.stat = stat;
        // The box follows from stat: 0 to 2 give 1 (inbox), 3 gives 2 (outbox), 4 gives 3
        // (drafts), and anything else gives 4.
        r.box = stat <= 2 ? 1 : stat == 3 ? 2 : stat == 4 ? 3 : 4;
        // The record is zeroed and at most size-1 bytes are copied, so the field keeps its
        // terminating zero and longer input is cut.
        std::strncpy(r.number, number, sizeof r.number - 1);
        std::strncpy(r.text, text, sizeof r.text - 1);
        // With parts set, each part gets reference 100+i, the value 1 and sequence number i+1. A
        // parts value of 3, for example, fills references 100, 101 and 102.
        if (parts > 0) {
            r.longMessage = 1;
            r.totalParts = std::uint8_t(parts);
            for (int i = 0; i < parts; ++i)
                r.parts[i] = {std::uint16_t(100 + i), 1, std::uint8_t(i + 1)};
        }
        return r;
    }

    // at() throws for a storage above 2. The returned reference points into the vector, so a later
    // Add to the same storage can invalidate it; the tests copy it at once.
    SmsRecord& Add(const SmsRecord& record)
    {
        std::vector<SmsRecord>& list = lists.at(record.storage);
        list.push_back(record);
        list.back().index = std::uint16_t(++m_nextIndex);
        return list.back();
    }

    int InitSmsSet() override { return 0; }
    int LoadStorage(std::uint8_t) override { return 0; }

    // A what of 0 counts boxes 1 to 3 but not 4; any other value counts only that box. Each record
    // adds PartsOf, not 1, so a three-part message counts as three.
    int CountMessages(int what, std::uint8_t storage) override
    {
        if (storage > 2)
            return 0;
        int count = 0;
        for (const SmsRecord& r : lists[storage]) {
            if ((what == 0 && r.box >= 1 && r.box <= 3) || r.box == what)
                count += PartsOf(r);
        }
        return count;
    }

    void ForEachMessage(std::uint8_t box, std::uint8_t storage, const std::function<void(const SmsRecord&)>& visit) override
    {
        for (const SmsRecord& r : lists.at(storage)) {
            if (box == 0 || r.box == box)
                visit(r);
        }
    }

    // sentParts is set on both paths: to the refusal's partsSent, or to the measured part count on
    // success.
    int SendText(const std::string& text, const std::string& recipients, std::uint8_t, int& sentParts) override
    {
        calls.push_back("send " + recipients);
        const auto refused = refusedNumbers.find(recipients);
        if (refused != refusedNumbers.end()) {
            sentParts = refused->second.partsSent;
            return refused->second.code;
        }
        sentParts = MeasureText(text).parts;
        return 0;
    }

    // The capacity test is in parts. With a SIM capacity of 1 that already holds one single
    // message, 1+1 > 1 gives SimFull. A stored copy takes the recipients as its number and gets a
    // new index from Add.
    int StoreMessage(const SmsRecord& record, const std::string& recipients) override
    {
        calls.push_back("store " + std::to_string(record.storage) + " " + recipients);
        const std::uint8_t storage = record.storage;
        if (CountMessages(0, storage) + PartsOf(record) > capacity.at(storage))
            return storage == TBL_sms::SimStorage ? TBL_sms::SimFull : storage == TBL_sms::PcStorage ? TBL_sms::PcFull : TBL_sms::ModemFull;
        SmsRecord copy = record;
        std::memset(copy.number, 0, sizeof copy.number);
        std::strncpy(copy.number, recipients.c_str(), sizeof copy.number - 1);
        Add(copy);
        return 0;
    }

    // Returns 13 when no record in that storage has the given index.
    int RemoveMessage(const SmsRecord& record) override
    {
        calls.push_back("remove " + std::to_string(record.index));
        std::vector<SmsRecord>& list = lists.at(record.storage);
        const auto found = std::find_if(list.begin(), list.end(), [&](const SmsRecord& r) { return r.index == record.index; });
        if (found == list.end())
            return 13;
        list.erase(found);
        return 0;
    }

    int MarkRead(const SmsRecord&, bool) override { return 0; }

    // Length counts GSM codes when the text is GSM, so escaped characters count twice; otherwise
    // it counts UTF-16 units. The limits always come from ModemStorage. For example, 161 GSM codes
    // exceed 160, giving (161+152)/153 = 2 parts.
    SmsTextMeasure MeasureText(const std::string& text) override
    {
        SmsTextMeasure m;
        m.gsm = IsGsmText(text);
        m.length = m.gsm ? int(GsmCodesOf(text).size()) : int(platform::utf8ToUtf16(text).size());
        const SmsLimits l = Limits(TBL_sms::ModemStorage, m.gsm ? SmsAlphabet::Gsm7 : SmsAlphabet::Ucs2);
        m.isLong = m.length > l.singleLimit;
        m.parts = m.isLong ? (m.length + l.partLength - 1) / l.partLength : 1;
        return m;
    }

    // The three values fill SmsLimits in declaration order: single limit, part length, then the
    // storage's capacity.
    SmsLimits Limits(std::uint8_t storage, SmsAlphabet alphabet) override
    {
        const bool gsm = alphabet == SmsAlphabet::Gsm7;
        return {gsm ? 160 : 70, gsm ? 153 : 67, capacity.at(storage)};
    }

private:
    // Shared by all three lists and never reset, so indices start at 1 and stay unique across
    // storages.
    int m_nextIndex = 0;
};
