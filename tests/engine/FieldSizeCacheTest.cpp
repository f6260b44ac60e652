/*
 * Checks TBLSet, which reads one MEC_EngineFieldSizes record per storage from FakeEngine when it
 * is built and turns it into two FieldLimits tables per storage, one for the default encoding and
 * one for UCS-2. Each test writes little-endian values into fake.fieldSizes at fixed byte offsets,
 * either before the set is built or before RefreshFieldSizes. It then reads the tables back
 * through GetFieldLimits. The expected character counts come from a capacity in bits divided by a
 * width that the encoding mask selects. GetFieldLimits hands out one shared output area, so each
 * read overwrites the one before.
 */
#include "FakeEngine.h"

#include "engine/fieldsize/TBLSet.h"
#include "platform/core/RecordFile.h"

#include <gtest/gtest.h>

namespace {

// Exposes the record's raw bytes so the platform writers can set fields by byte offset, directly
// in the record the fake engine will hand out.
platform::MutableByteView bytesOf(MEC_EngineFieldSizes& record)
{
    return {reinterpret_cast<std::uint8_t*>(&record), sizeof record};
}

// A field descriptor: capacity in bits (16 or 32 bits wide) and its encoding mask.
void setDescriptor(MEC_EngineFieldSizes& record, std::size_t bitsAt, std::size_t maskAt,
                   std::uint32_t bits, std::uint8_t mask, bool wide = false)
{
    // wide selects a 32-bit capacity; otherwise bits is cast to 16 bits, so callers keep narrow
    // capacities below 65536.
    if (wide)
        platform::writeU32Le(bytesOf(record), bitsAt, bits);
    else
        platform::writeU16Le(bytesOf(record), bitsAt, static_cast<std::uint16_t>(bits));
    platform::writeU8(bytesOf(record), maskAt, mask);
}

void setMessage(MEC_EngineFieldSizes& record, std::uint16_t bits, std::uint8_t mask)
{
    // The message descriptor is a 16-bit capacity at 0x2D4 with its mask at 0x2D8.
    setDescriptor(record, 0x2D4, 0x2D8, bits, mask);
}

FieldLimits limitsOf(TBLSet& set, std::uint8_t storage, std::uint8_t encoding)
{
    // If GetFieldLimits rejects the arguments, out stays null; the EXPECT reports it and a zeroed
    // table is returned so the caller's checks still run.
    FieldLimits* out = nullptr;
    set.GetFieldLimits(storage, encoding, &out);
    EXPECT_NE(out, nullptr);
    return out ? *out : FieldLimits{};
}

// Descriptor mask bits, combined with |; these differ from the Default and Wide selectors, which
// are what GetFieldLimits takes.
constexpr std::uint8_t Bit7 = 1;
constexpr std::uint8_t Bit8 = 2;
constexpr std::uint8_t Ucs2 = 4;
constexpr std::uint8_t Default = FieldLimits::EncodingDefault;
constexpr std::uint8_t Wide = FieldLimits::EncodingUcs2;

} // namespace

// Only the order and size of the engine queries are checked: storage 2 first, then 0 and 1, each
// with a 762-byte buffer.
TEST(FieldSizeCache, AsksStorages2Then0Then1WithZeroedRecords)
{
    FakeEngine fake;
    TBLSet set;
    EXPECT_EQ(fake.calls, (std::vector<std::string>{
                              "GetFieldSizes size 762 storage 2",
                              "GetFieldSizes size 762 storage 0",
                              "GetFieldSizes size 762 storage 1",
                          }));
}

TEST(FieldSizeCache, MessageLengthsFollowTheMessageMask)
{
    struct Row {
        const char* name;
        std::uint16_t bits;
        std::uint8_t mask;
        std::uint32_t single, part, ucs2Single, ucs2Part;
    };
    // Expected counts are bits / 7 for 7-bit, bits / 8 for 8-bit and bits / 16 for UCS-2. A part
    // length is (bits - 48) over the same width, e.g. (1120 - 48) / 7 = 153. With 42 bits the
    // single counts are 42 / 7 = 6 and 42 / 16 = 2, but no part fits, so both part lengths are 0.
    // When 7-bit and 8-bit are both set, 7-bit is used.
    const Row rows[] = {
        {"7-bit", 1120, Bit7, 160, 153, 0, 0},
        {"7-bit and UCS-2", 1120, Bit7 | Ucs2, 160, 153, 70, 67},
        {"8-bit", 1120, Bit8, 140, 134, 0, 0},
        {"8-bit and UCS-2", 1120, Bit8 | Ucs2, 140, 134, 70, 67},
        {"7-bit wins over 8-bit", 1120, Bit7 | Bit8, 160, 153, 0, 0},
        {"UCS-2 only", 1120, Ucs2, 0, 0, 70, 67},
        {"no encoding", 1120, 0, 0, 0, 0, 0},
        {"too small for a part header", 42, Bit7 | Ucs2, 6, 0, 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeEngine fake;
        // Only storage 1 carries a message descriptor, and it is written before TBLSet is built
        // because the set reads the records in its constructor.
        setMessage(fake.fieldSizes[1], row.bits, row.mask);
        TBLSet set;

        const FieldLimits defaults = limitsOf(set, 1, Default);
        EXPECT_EQ(defaults.slot[FieldLimits::singleLimit], row.single);
        EXPECT_EQ(defaults.slot[FieldLimits::partLength], row.part);
        const FieldLimits ucs2 = limitsOf(set, 1, Wide);
        EXPECT_EQ(ucs2.slot[FieldLimits::singleLimit], row.ucs2Single);
        EXPECT_EQ(ucs2.slot[FieldLimits::partLength], row.ucs2Part);
    }
}

TEST(FieldSizeCache, EachEngineFieldFillsItsSlotInBothTables)
{
    constexpr std::size_t Plain = 0; // the field is a plain value, no mask
    struct Row {
        int slot;
        std::size_t at, maskAt;
        bool wide;
        std::uint32_t value, inDefault, inUcs2;
    };
    // Every descriptor accepts 7-bit and UCS-2.
    const Row rows[] = {
        {0, 0x4A, Plain, true, 0x10203, 0x10203, 0x10203},
        {1, 0x46, Plain, true, 0x40506, 0x40506, 0x40506},
        {2, 0x28, 0x2A, false, 160, 22, 10},
        {3, 0x04, 0x06, false, 80, 11, 11},   // UCS-2 table copies the default
        {4, 0x36, 0x34, false, 320, 45, 20},
        {5, 0x3E, 0x40, false, 240, 34, 0},   // not filled in the UCS-2 table
        {6, 0x3A, 0x38, false, 480, 68, 30},
        {7, 0x2C, 0x2E, false, 400, 57, 57},  // UCS-2 table copies the default
        {8, 0x42, 0x3C, false, 640, 91, 40},
        {9, 0x4E, Plain, false, 5, 5, 5},
        {12, 0x2D0, Plain, true, 0x70809, 0x70809, 0x70809},
        {13, 0x2DA, 0x2DE, true, 70000, 10000, 4375},
    };
    FakeEngine fake;
    for (const Row& row : rows) {
        // Plain fields are written as bare 16- or 32-bit values; descriptors also get a mask that
        // allows 7-bit and UCS-2.
        if (row.maskAt == Plain && row.wide)
            platform::writeU32Le(bytesOf(fake.fieldSizes[2]), row.at, row.value);
        else if (row.maskAt == Plain)
            platform::writeU16Le(bytesOf(fake.fieldSizes[2]), row.at, static_cast<std::uint16_t>(row.value));
        else
            setDescriptor(fake.fieldSizes[2], row.at, row.maskAt, row.value, Bit7 | Ucs2, row.wide);
    }
    TBLSet set;

    // Descriptor slots hold bits / 7 in the default table and bits / 16 in the UCS-2 table, e.g.
    // 640 bits give 91 and 40, and 70000 bits give 10000 and 4375. Plain slots hold the written
    // value in both tables. In the UCS-2 table, slots 3 and 7 repeat the default count and slot 5
    // stays 0.
    const FieldLimits defaults = limitsOf(set, 2, Default);
    const FieldLimits ucs2 = limitsOf(set, 2, Wide);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.slot);
        EXPECT_EQ(defaults.slot[row.slot], row.inDefault);
        EXPECT_EQ(ucs2.slot[row.slot], row.inUcs2);
    }
}

TEST(FieldSizeCache, ConvertedSlotTakesTheNarrowestEncodingAndKeepsItsValueWithNone)
{
    struct Row {
        std::uint8_t mask;
        std::uint32_t chars;
    };
    const Row rows[] = {
        {Bit7, 16}, {Bit8, 14}, {Ucs2, 7}, {Bit8 | Ucs2, 14}, {0, 9 /* former value */},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.mask));
        FakeEngine fake;
        // The first build sees 144 UCS-2 bits, 144 / 16 = 9 characters, which becomes the former
        // value that a mask of 0 keeps.
        setDescriptor(fake.fieldSizes[1], 0x04, 0x06, 144, Ucs2); // number field: 9 characters
        TBLSet set;
        // A changed record counts only after RefreshFieldSizes. For 112 bits, 7-bit gives 16,
        // 8-bit gives 14 and UCS-2 gives 7; with 8-bit and UCS-2 both set, the 8-bit count of 14
        // is used.
        setDescriptor(fake.fieldSizes[1], 0x04, 0x06, 112, row.mask);
        set.RefreshFieldSizes();
        EXPECT_EQ(limitsOf(set, 1, Default).slot[3], row.chars);
    }
}

TEST(FieldSizeCache, SimCardLeavesSlots1And8UnfilledAndHalvesItsUcs2Name)
{
    FakeEngine fake;
    // All three records get identical values, so differences between the rows come from how each
    // storage treats them.
    for (MEC_EngineFieldSizes& record : fake.fieldSizes) {
        platform::writeU32Le(bytesOf(record), 0x46, 7);
        setDescriptor(record, 0x42, 0x3C, 160, Bit7); // note
        setDescriptor(record, 0x28, 0x2A, 140, Bit7); // name
    }
    TBLSet set;

    struct Row {
        std::uint8_t storage, encoding;
        std::uint32_t slot1, slot8, name;
    };
    // For storage 1 the name is 140 / 7 = 20 and 140 / 16 = 8 characters, and slot 8 is 160 / 7 =
    // 22 and 160 / 16 = 10. Storage 0 gets 0 in slots 1 and 8, and its UCS-2 name is half of the
    // default one, 20 / 2 = 10, rather than 8.
    const Row rows[] = {
        {0, Default, 0, 0, 20},
        {0, Wide, 0, 0, 10},
        {1, Default, 7, 22, 20},
        {1, Wide, 7, 10, 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.storage) << "/" << int(row.encoding));
        const FieldLimits limits = limitsOf(set, row.storage, row.encoding);
        EXPECT_EQ(limits.slot[1], row.slot1);
        EXPECT_EQ(limits.slot[8], row.slot8);
        EXPECT_EQ(limits.slot[2], row.name);
    }
}

TEST(FieldSizeCache, ReportsTheFirstFailureInStorageOrderAfterRebuildingEveryTable)
{
    struct Row {
        const char* name;
        std::array<int, 3> status;
        int result;
    };
    // Only the low 16 bits of each status count. The first non-zero status in storage order 0, 1,
    // 2 is returned, so 7402 wins over 7401 and 9.
    const Row rows[] = {
        {"all succeed", {0, 0, 0}, 0},
        {"storage 1 fails", {0, 7401, 0}, 7401},
        {"storage 0 before 1 and 2", {7402, 7401, 9}, 7402},
        {"storage 2 alone", {0, 0, 9}, 9},
        {"only the low 16 bits count", {0x10000, 0x20000, 0}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeEngine fake;
        TBLSet set;
        // Statuses and records are set after construction, so only the refresh sees them.
        fake.fieldSizesResult = row.status;
        for (std::uint8_t storage = 0; storage < 3; ++storage)
            setMessage(fake.fieldSizes[storage], 1120 + 7 * storage, Bit7 | Ucs2);

        EXPECT_EQ(set.RefreshFieldSizes(), row.result);
        // Every storage's table is rebuilt even when a status fails; 160 + storage equals (1120 +
        // 7 * storage) / 7.
        for (std::uint8_t storage = 0; storage < 3; ++storage) {
            EXPECT_EQ(limitsOf(set, storage, Default).slot[FieldLimits::singleLimit], 160u + storage);
            EXPECT_EQ(limitsOf(set, storage, Wide).slot[FieldLimits::singleLimit], (1120u + 7 * storage) / 16);
        }
    }
}

TEST(FieldSizeCache, UnfilledRecordZeroesPlainValuesAndQuotientsButKeepsConvertedSlots)
{
    FakeEngine fake;
    platform::writeU32Le(bytesOf(fake.fieldSizes[1]), 0x4A, 250);  // contacts
    setDescriptor(fake.fieldSizes[1], 0x36, 0x34, 320, Bit7);       // text field A
    TBLSet set;

    // With a zeroed record and a failing status, plain slot 0 drops from 250 to 0. The UCS-2
    // quotient for text field A drops from 320 / 16 = 20 to 0. The default slot 4 keeps its
    // earlier 320 / 7 = 45, because a zero mask leaves converted slots alone.
    fake.fieldSizes[1] = {};
    fake.fieldSizesResult[1] = MEC_ERR_TIMEOUT;
    EXPECT_EQ(set.RefreshFieldSizes(), MEC_ERR_TIMEOUT);

    EXPECT_EQ(limitsOf(set, 1, Default).slot[0], 0u);
    EXPECT_EQ(limitsOf(set, 1, Default).slot[4], 45u);
    EXPECT_EQ(limitsOf(set, 1, Wide).slot[4], 0u);
}

TEST(FieldSizeCache, GetFieldLimitsFillsTheSharedAreaOrLeavesThePointer)
{
    FakeEngine fake;
    platform::writeU32Le(bytesOf(fake.fieldSizes[2]), 0x4A, 500);
    TBLSet set;
    FieldLimits* previous = nullptr;
    set.GetFieldLimits(2, Default, &previous); // the area now holds a non-zero table
    ASSERT_NE(previous, nullptr);

    struct Row {
        std::uint8_t storage, encoding;
        bool set;
        std::uint32_t slot0;
        std::uint8_t encodingField, storageField;
    };
    // EncodingZero is accepted even for storage 3 and yields an all-zero table whose encoding and
    // storage fields are 0. Storage 3 with Default, or raw encodings 3 and 0, leave the caller's
    // pointer as it was.
    const Row rows[] = {
        {2, Wide, true, 500, Wide, 2},
        {1, FieldLimits::EncodingZero, true, 0, 0, 0},
        {3, FieldLimits::EncodingZero, true, 0, 0, 0},
        {3, Default, false, 0, 0, 0},
        {0, 3, false, 0, 0, 0},
        {0, 0, false, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.storage) << "/" << int(row.encoding));
        // Refills the shared area with storage 2's non-zero table, so a row expecting zeros proves
        // that the area was overwritten.
        set.GetFieldLimits(2, Default, &previous);
        FieldLimits callersOwn = {};
        FieldLimits* untouched = &callersOwn;
        FieldLimits* out = untouched;
        set.GetFieldLimits(row.storage, row.encoding, &out);
        if (!row.set) {
            EXPECT_EQ(out, untouched);
            continue;
        }
        ASSERT_EQ(out, previous) << "one shared output area";
        EXPECT_EQ(out->slot[0], row.slot0);
        EXPECT_EQ(out->encoding, row.encodingField);
        EXPECT_EQ(out->storage, row.storageField);
    }
}
