/*
 * Decodes one storage's engine field-size record into its default and UCS-2 limit tables. Each
 * field's capacity comes as a bit count beside an encoding mask at fixed offsets. converted()
 * turns it into characters of the narrowest accepted encoding, and message fields also get a
 * per-part length after a concatenation header. Slots with no accepted encoding keep their earlier
 * values.
 */
#include "engine/fieldsize/FieldLimitsRules.h"

#include "platform/core/RecordFile.h"

#include <optional>

namespace fieldsize {
namespace {

constexpr std::uint8_t Mask7Bit = 0x01;
constexpr std::uint8_t Mask8Bit = 0x02;
constexpr std::uint8_t MaskUcs2 = 0x04;

// A capacity in bits and the encodings that the field accepts.
struct Descriptor {
    std::uint32_t bits;
    std::uint8_t mask;

    bool has(std::uint8_t bit) const { return (mask & bit) != 0; }
    std::uint32_t ucs2Chars() const { return bits / 16; }

    // Characters in the narrowest encoding the field accepts; none when it accepts none.
    std::optional<std::uint32_t> converted() const
    {
        // Narrowest first: with both the 7-bit and UCS-2 bits set, 224 bits give 32 characters,
        // not 14.
        if (has(Mask7Bit))
            return bits / 7;
        if (has(Mask8Bit))
            return bits / 8;
        if (has(MaskUcs2))
            return bits / 16;
        return std::nullopt;
    }
};

// Part lengths are derived by subtracting the concatenation header; a message field too
// small for a header gives 0 rather than a wrapped-around length.
std::uint32_t minusHeader(std::uint32_t single, std::uint32_t header)
{
    return single > header ? single - header : 0;
}

Descriptor descriptor16(platform::ByteView r, std::size_t bitsAt, std::size_t maskAt)
{
    return {platform::readU16Le(r, bitsAt), platform::readU8(r, maskAt)};
}

void fill(std::uint32_t& slot, std::optional<std::uint32_t> value)
{
    // An empty optional leaves the slot as it was.
    if (value)
        slot = *value;
}

} // namespace

void RebuildFieldLimits(platform::ByteView r, std::uint8_t storage, FieldLimits& defaults,
                        FieldLimits& ucs2)
{
    // Storage 0, the SIM card, leaves slots 1 and 8 unfilled.
    const bool sim = storage == 0;

    const Descriptor name = descriptor16(r, 0x28, 0x2A);
    const Descriptor number = descriptor16(r, 0x04, 0x06);
    const Descriptor textA = descriptor16(r, 0x36, 0x34);
    const Descriptor web = descriptor16(r, 0x3E, 0x40);
    const Descriptor textB = descriptor16(r, 0x3A, 0x38);
    const Descriptor email = descriptor16(r, 0x2C, 0x2E);
    const Descriptor note = descriptor16(r, 0x42, 0x3C);
    const Descriptor message = descriptor16(r, 0x2D4, 0x2D8);
    const Descriptor slot13 = {platform::readU32Le(r, 0x2DA), platform::readU8(r, 0x2DE)};

    // These slots are copied as plain values into both tables; the SIM skips slot 1.
    auto plainValues = [&](FieldLimits& t) {
        t.slot[0] = platform::readU32Le(r, 0x4A);
        if (!sim)
            t.slot[1] = platform::readU32Le(r, 0x46);
        t.slot[9] = platform::readU16Le(r, 0x4E);
        t.slot[FieldLimits::capacity] = platform::readU32Le(r, 0x2D0);
    };

    plainValues(defaults);
    fill(defaults.slot[2], name.converted());
    fill(defaults.slot[3], number.converted());
    fill(defaults.slot[4], textA.converted());
    fill(defaults.slot[5], web.converted());
    fill(defaults.slot[6], textB.converted());
    fill(defaults.slot[7], email.converted());
    if (!sim)
        fill(defaults.slot[8], note.converted());
    // With 1120 bits and the 7-bit bit set: 160 characters as one message and 153 per part. With
    // only the 8-bit bit set: 140 and 134. With neither bit, both slots keep their earlier values.
    if (message.has(Mask7Bit)) {
        defaults.slot[FieldLimits::singleLimit] = message.bits / 7;
        defaults.slot[FieldLimits::partLength] = minusHeader(message.bits / 7, 7);
    } else if (message.has(Mask8Bit)) {
        defaults.slot[FieldLimits::singleLimit] = message.bits / 8;
        defaults.slot[FieldLimits::partLength] = minusHeader(message.bits / 8, 6);
    }
    fill(defaults.slot[13], slot13.converted());

    plainValues(ucs2);
    // For the SIM, the UCS-2 name length is half its 7-bit length: 224 bits give 224 / 7 = 32,
    // then 16.
    ucs2.slot[2] = sim ? name.bits / 7 / 2 : name.ucs2Chars();
    // Number and email come from the default table just filled, so both tables hold the same
    // lengths for them.
    ucs2.slot[3] = defaults.slot[3];
    ucs2.slot[4] = textA.ucs2Chars();
    ucs2.slot[6] = textB.ucs2Chars();
    ucs2.slot[7] = defaults.slot[7];
    if (!sim)
        ucs2.slot[8] = note.ucs2Chars();
    // Without the UCS-2 bit, the message slots keep their earlier values; with it, 1120 bits would
    // give 70 and 67.
    if (message.has(MaskUcs2)) {
        ucs2.slot[FieldLimits::singleLimit] = message.ucs2Chars();
        ucs2.slot[FieldLimits::partLength] = minusHeader(message.ucs2Chars(), 3);
    }
    if (slot13.has(MaskUcs2))
        ucs2.slot[13] = slot13.ucs2Chars();
}

} // namespace fieldsize
