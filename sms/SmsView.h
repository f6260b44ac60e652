#pragma once

#include "engine/sms/TBL_sms.h"

#include <cstdint>

// The boxes of the SMS windows; All stands for every box of a storage.
enum class SmsBox : std::uint8_t { All = 0, Inbox = 1, Outbox = 2, Drafts = 3, Other = 4 };

// The storages the SMS windows show.
enum class SmsStorage : std::uint8_t {
    Sim = TBL_sms::SimStorage,
    Modem = TBL_sms::ModemStorage,
    Pc = TBL_sms::PcStorage,
};

// What the list shows: one box of one storage.
struct SmsView {
    SmsBox box = SmsBox::All;
    SmsStorage storage = SmsStorage::Pc;

    friend bool operator==(const SmsView&, const SmsView&) = default;
};

inline std::uint8_t Code(SmsStorage storage)
{
    return static_cast<std::uint8_t>(storage);
}

inline std::uint8_t Code(SmsBox box)
{
    return static_cast<std::uint8_t>(box);
}
