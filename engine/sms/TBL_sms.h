#pragma once

#include "engine/sms/SmsRecord.h"
#include "platform/WindowMessages.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct MEC_EngineSmsRecord;
class TBLSet;
class TBL_pb;

// Owns every short message the program shows: one list per storage (SIM, modem memory, PC)
// with the parts of long messages gathered into one record, the box counters and the walk.
// Saves, deletes, marks and sends through the engine and files what arrives.
class TBL_sms {
public:
    // Store codes; any other non-zero result is the engine's.
    enum Code : int {
        Ok = 0,
        MissingRecord = 1,
        LongWithoutParts = 5,
        BadStorageOrText = 6,
        NoRecord = 13,
        NoRecipient = 1000,
        PcFull = 4204,
        SimFull = 4205,
        ModemFull = 4206,
        BadRecipient = 4207,
        TooManyRecipients = 4208,
    };
    static constexpr std::uint8_t SimStorage = 0;
    static constexpr std::uint8_t ModemStorage = 1;
    static constexpr std::uint8_t PcStorage = 2;
    static constexpr std::size_t MaxRecipients = 200;

    using TextMeasure = SmsTextMeasure;

    TBL_sms(TBLSet& limits, const std::atomic<HWND>& appWindow);
    ~TBL_sms();
    TBL_sms(const TBL_sms&) = delete;
    TBL_sms& operator=(const TBL_sms&) = delete;

    int LoadStorage(std::uint8_t storage);
    int CountMessages(int what, std::uint8_t storage) const;
    int FirstMessage(SmsRecord* record);
    int NextMessage(SmsRecord* record);
    int SendText(const std::string& text, const std::string& recipients, std::uint8_t storage,
                 int* sentCount);
    int StoreMessage(const SmsRecord* record, const std::string& recipients);
    int RemoveMessage(const SmsRecord* record);
    int MarkRead(const SmsRecord* record, int read);
    int CheckCapacity(std::uint8_t storage, int count);
    TextMeasure MeasureText(const std::string& text);

    // The phonebook whose names the walk's copies carry (none: names stay empty).
    void SetPhonebook(const TBL_pb* phonebook) { m_phonebook = phonebook; }

    // Engine callbacks; HandleNewSms runs on the engine's thread.
    void HandleNewSms(std::uint8_t storage, std::uint32_t index);
    void HandleSendReport(std::uint8_t status, const char* number, const char* time);
    void HandleFlashSms(const char* number, const char* text);

    // Cuts a recipient text at ";" and the full-width semicolon; TooManyRecipients when more
    // than 200 entries are there, else Ok.
    static int SplitRecipients(const std::string& text, std::vector<std::string>& out);
    // Ok, or BadRecipient for an empty, over-long entry or one with a character the engine's
    // number set lacks.
    static int ValidateRecipients(const std::vector<std::string>& recipients);
    // The message sizes of the standard (160 and 153 codes, 70 and 67 UCS-2 units) for the
    // singleLimit and partLength slots, which hold until the card tells its own; 0 otherwise.
    static std::uint32_t StandardLimit(std::uint8_t encoding, int slot);

private:
    using List = std::vector<std::unique_ptr<SmsRecord>>;
    // The parts gathered into long-message records, by engine index, to rebuild their text.
    using PartTexts = std::map<std::uint16_t, std::string>;

    struct Counters {
        std::uint16_t inbox = 0;
        std::uint16_t outbox = 0;
        std::uint16_t drafts = 0;
        std::uint16_t total = 0;
    };

    void clearStorage(std::uint8_t storage);
    void MergeLongMessages(std::uint8_t storage);
    void RecountBoxes(std::uint8_t storage);
    void rebuildText(std::uint8_t storage, SmsRecord& group);
    SmsRecord* FindByIndex(std::uint8_t storage, std::uint16_t index);
    int readStorage(std::uint8_t storage);
    int StoreOne(const SmsRecord& record, const std::string& number);
    int saveOne(const SmsRecord& source, MEC_EngineSmsRecord& out, const std::string& number);
    void fileSaved(const SmsRecord& source, const MEC_EngineSmsRecord& saved, bool gsmCodes);
    bool matchesWalk(const SmsRecord& record) const;
    // The contact name of record's number: PC, then modem memory, then SIM.
    void LookupName(SmsRecord& record) const;
    std::uint32_t limit(std::uint8_t storage, std::uint8_t encoding, int slot) const;
    void post(UINT msg, WPARAM wParam);

    TBLSet& m_limits;
    std::atomic<const TBL_pb*> m_phonebook = nullptr;
    const std::atomic<HWND>& m_appWindow;

    // Filing a new message on the engine's thread and every use from the window thread take
    // this lock around the lists; engine calls run outside it, so neither waits on the modem.
    mutable std::recursive_mutex m_mutex;
    std::array<List, 3> m_lists;
    std::array<PartTexts, 3> m_parts;
    std::array<Counters, 3> m_counters;
    std::uint16_t m_grandTotal = 0;

    std::uint8_t m_walkBox = 0;
    std::uint8_t m_walkStorage = 0;
    std::array<std::size_t, 3> m_walkCursor{};
};
