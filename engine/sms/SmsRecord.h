#pragma once

#include <cstdint>

// One part of a long message gathered into an SmsRecord.
struct SmsPartSlot {
    std::uint16_t index; // engine index of the part
    std::uint32_t inUse; // non-zero: the slot holds a part
    std::uint8_t partNumber;
};

// One message of the SMS list (a long message holds up to five parts). Zero-filled before
// use; text fields are zero-terminated.
struct SmsRecord {
    static constexpr std::uint16_t RecordSize = 1108;
    static constexpr int MaxParts = 5;

    std::uint16_t size;
    std::uint16_t index;
    std::uint32_t longMessage;
    std::uint16_t reference;
    std::uint8_t totalParts;
    std::uint8_t partNumber;
    SmsPartSlot parts[MaxParts];
    char name[132];
    char number[36];
    char text[804];
    char timeStamp[24];
    char addressText[36];
    std::uint8_t storage;
    std::uint8_t stat;
    std::uint8_t box;
    // Non-zero for a message the engine could not read: it stays on the card and is listed.
    std::uint8_t unreadable;
};

static_assert(sizeof(SmsRecord) == SmsRecord::RecordSize);

// How a text goes out: its alphabet, its length in that alphabet and its parts.
struct SmsTextMeasure {
    bool gsm = true;
    int length = 0;
    int parts = 1;
    bool isLong = false;
};
