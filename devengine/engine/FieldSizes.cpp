/*
 * Fills the program's field-size record for one storage: card storages from what the modem
 * reported about its phonebook and message capacity, the PC storage from fixed values. Each field
 * is given as a size in bits plus a mask of allowed encodings. Both paths share the same message
 * figures through fillMessages.
 */
#include "devengine/engine/FieldSizes.h"

#include "devengine/engine/TextBounds.h"

#include <algorithm>

namespace devengine {
namespace {

constexpr uint16_t kMessageBits = 1120;  // 140 octets: 160 7-bit, 140 8-bit or 70 UCS-2
constexpr uint8_t kMessageMask = kMask7Bit | kMask8Bit | kMaskUcs2;

uint16_t bits(int characters, int bitsPerCharacter)
{
    // Character counts are clamped to 0..255 before the multiply: a 300-character limit at 7 bits
    // gives 255 * 7 = 1785, and a negative one gives 0.
    return static_cast<uint16_t>(std::clamp(characters, 0, 255) * bitsPerCharacter);
}

void fillMessages(MEC_EngineFieldSizes& sizes, int capacity)
{
    // A negative capacity is reported as 0.
    sizes.messageCapacity = static_cast<uint32_t>(std::max(capacity, 0));
    sizes.messageBits = kMessageBits;
    sizes.messageMask = kMessageMask;
}

} // namespace

void fillCardStorageSizes(MEC_EngineFieldSizes& sizes, const StorageFacts& facts)
{
    copyBounded(sizes.numberCharacters, sizeof sizes.numberCharacters, facts.numberCharacters);
    const at::PhonebookLimits& pb = facts.phonebook;
    // Inclusive index range: first 1 and last 250 give 250 entries. When last is below first, the
    // result is 0 entries and, in the next line, 0 numbers per contact.
    sizes.contactCapacity = static_cast<uint32_t>(
        pb.lastIndex >= pb.firstIndex ? pb.lastIndex - pb.firstIndex + 1 : 0);
    sizes.numbersPerContact = pb.lastIndex >= pb.firstIndex ? 1 : 0;
    sizes.numberBits = bits(pb.numberLength, 8);
    sizes.numberMask = kMask8Bit;
    // Card phonebooks keep one character per byte: n bytes hold n 7-bit characters, or about
    // n / 2 UCS-2 characters.
    sizes.nameBits = bits(pb.textLength, 7);
    // 7-bit is always allowed for names; UCS-2 only when the modem offers it.
    sizes.nameMask = static_cast<uint8_t>(kMask7Bit | (facts.ucs2 ? kMaskUcs2 : 0));
    fillMessages(sizes, facts.messageCapacity);
}

void fillPcStorageSizes(MEC_EngineFieldSizes& sizes, const std::string& numberCharacters)
{
    constexpr uint8_t kText = kMask7Bit | kMaskUcs2;
    copyBounded(sizes.numberCharacters, sizeof sizes.numberCharacters, numberCharacters);
    // The PC storage's limits are constants here, not read from any device.
    sizes.contactCapacity = 1000;
    sizes.spareCapacity = 20;
    sizes.numbersPerContact = 5;
    sizes.numberBits = bits(40, 8);
    sizes.numberMask = kMask8Bit;
    sizes.nameBits = bits(40, 7);
    sizes.nameMask = kText;
    sizes.emailBits = bits(64, 7);
    sizes.emailMask = kText;
    sizes.textABits = bits(64, 7);
    sizes.textAMask = kText;
    sizes.textBBits = bits(64, 7);
    sizes.textBMask = kText;
    sizes.webBits = bits(64, 7);
    sizes.webMask = kText;
    sizes.noteBits = bits(128, 7);
    sizes.noteMask = kText;
    fillMessages(sizes, 1000);
}

} // namespace devengine
