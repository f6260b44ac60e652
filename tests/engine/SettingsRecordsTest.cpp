/*
 * Golden-image tests for the fixed-size settings records. Each test sets fields through a record's
 * setters and builds the byte image those fields should produce at their offsets. It compares the
 * record's bytes with that image byte by byte, then reads every field back. FieldRow ties a
 * field's setter, getter, offset and expected bytes together, so expectGoldenImage checks every
 * table the same way. Text values are given longer than their slots, which shows the setters cut
 * them and keep a zero terminator. The last test checks how SmsConfigRecord::fromAllConfig packs
 * the SMS options of an AllConfigRecord into its 37-byte image.
 */
#include "engine/settings/AllConfigRecord.h"
#include "engine/settings/NdisConfigRecord.h"
#include "engine/settings/NetConfigRecord.h"
#include "engine/settings/SmsConfigRecord.h"

#include <gtest/gtest.h>

#include <functional>

using platform::Bytes;

namespace {

// Returns the characters of s followed by the given number of zero bytes. For example, text("3")
// is {'3', 0}, and text("+4917", 29) is 34 bytes, the full width of the SMS centre slot.
Bytes text(std::string_view s, std::size_t zeros = 1)
{
    Bytes b(s.begin(), s.end());
    b.insert(b.end(), zeros, 0);
    return b;
}

// One field of a record image: how to set it, where its bytes go, and how it reads back.
template <typename Record>
struct FieldRow {
    const char* field;
    // Byte offset in the record image where bytes is copied; offset plus bytes.size() must not
    // pass Record::kSize.
    std::size_t offset;
    Bytes bytes;
    std::function<void(Record&)> set;
    std::function<std::string(const Record&)> get;
    // What get must return once every row has been set; for cut text this is only the kept part.
    std::string value;
};

// Sets every field of the table on one zeroed record, so a wrong offset, a wrong width
// or two overlapping fields all show up as a difference from the expected image.
template <typename Record>
void expectGoldenImage(const std::vector<FieldRow<Record>>& rows)
{
    // A default record is expected to be all zeros, so any byte that no row names must stay zero,
    // such as offset 4047 in AllConfigRecord.
    Record record;
    Bytes expected(Record::kSize, 0);
    for (const auto& row : rows) {
        row.set(record);
        // Checked before copying, so a bad table offset fails the test instead of writing past the
        // expected buffer; a failed ASSERT returns from this helper at once.
        ASSERT_LE(row.offset + row.bytes.size(), Record::kSize) << row.field;
        std::copy(row.bytes.begin(), row.bytes.end(), expected.begin() + row.offset);
    }
    const Bytes image(record.bytes().begin(), record.bytes().end());
    // The per-byte ASSERT stops at the first mismatch and names its offset, instead of printing
    // two images of several thousand bytes.
    for (std::size_t i = 0; i < Record::kSize; ++i)
        ASSERT_EQ(image[i], expected[i]) << "first difference at offset " << i;
    // Fields are read back only after all setters have run, so a field that a later neighbour
    // overwrote also fails here.
    for (const auto& row : rows)
        EXPECT_EQ(row.get(record), row.value) << row.field;
}

std::string number(unsigned value)
{
    return std::to_string(value);
}

TEST(SettingsRecordsTest, AllConfigRecordLayout)
{
    using R = AllConfigRecord;
    // Slots follow one another: the centre's 33 characters plus terminator fill 3..36, each sound
    // path takes 1000 bytes (42..1041 for A, so B's flag sits at 1042), and byte 4047 is left
    // unnamed. The reference is stored least significant byte first, so 0x01020304 appears as 04
    // 03 02 01 and reads back as 16909060.
    const std::vector<FieldRow<R>> rows = {
        {"netSelectMode", 0, {1}, [](R& r) { r.setNetSelectMode(1); },
         [](const R& r) { return number(r.netSelectMode()); }, "1"},
        {"autoNetType", 1, {2}, [](R& r) { r.setAutoNetType(2); },
         [](const R& r) { return number(r.autoNetType()); }, "2"},
        {"denySuspend", 2, {1}, [](R& r) { r.setDenySuspend(1); },
         [](const R& r) { return number(r.denySuspend()); }, "1"},
        {"smsCentre, cut to 33 bytes", 3, text(std::string(33, '7')),
         [](R& r) { r.setSmsCentre(std::string(40, '7')); },
         [](const R& r) { return r.smsCentre(); }, std::string(33, '7')},
        {"smsValidity", 37, text("3"), [](R& r) { r.setSmsValidity("3"); },
         [](const R& r) { return r.smsValidity(); }, "3"},
        {"smsStatusReport", 39, text("1"), [](R& r) { r.setSmsStatusReport("1"); },
         [](const R& r) { return r.smsStatusReport(); }, "1"},
        {"sound A off", 41, {1}, [](R& r) { r.setSoundOff(SoundSlot::InternetConnected, 1); },
         [](const R& r) { return number(r.soundOff(SoundSlot::InternetConnected)); }, "1"},
        {"sound A path", 42, text(std::string(999, 'a')),
         [](R& r) { r.setSoundPath(SoundSlot::InternetConnected, std::string(1200, 'a')); },
         [](const R& r) { return r.soundPath(SoundSlot::InternetConnected); }, std::string(999, 'a')},
        {"sound B off", 1042, {2}, [](R& r) { r.setSoundOff(SoundSlot::InternetDisconnected, 2); },
         [](const R& r) { return number(r.soundOff(SoundSlot::InternetDisconnected)); }, "2"},
        {"sound B path", 1043, text(std::string(999, 'b')),
         [](R& r) { r.setSoundPath(SoundSlot::InternetDisconnected, std::string(1200, 'b')); },
         [](const R& r) { return r.soundPath(SoundSlot::InternetDisconnected); }, std::string(999, 'b')},
        {"sound C off", 2043, {3}, [](R& r) { r.setSoundOff(SoundSlot::NewMessage, 3); },
         [](const R& r) { return number(r.soundOff(SoundSlot::NewMessage)); }, "3"},
        {"sound C path", 2044, text(std::string(999, 'c')),
         [](R& r) { r.setSoundPath(SoundSlot::NewMessage, std::string(1200, 'c')); },
         [](const R& r) { return r.soundPath(SoundSlot::NewMessage); }, std::string(999, 'c')},
        {"sound D off", 3044, {4}, [](R& r) { r.setSoundOff(SoundSlot::IncomingCall, 4); },
         [](const R& r) { return number(r.soundOff(SoundSlot::IncomingCall)); }, "4"},
        {"sound D path", 3045, text(std::string(999, 'd')),
         [](R& r) { r.setSoundPath(SoundSlot::IncomingCall, std::string(1200, 'd')); },
         [](const R& r) { return r.soundPath(SoundSlot::IncomingCall); }, std::string(999, 'd')},
        {"pinRequestEnabled", 4045, {1}, [](R& r) { r.setPinRequestEnabled(1); },
         [](const R& r) { return number(r.pinRequestEnabled()); }, "1"},
        {"smsSaveLocation", 4046, {'1'}, [](R& r) { r.setSmsSaveLocation('1'); },
         [](const R& r) { return std::string(1, r.smsSaveLocation()); }, "1"},
        {"smsReference", 4048, {0x04, 0x03, 0x02, 0x01}, [](R& r) { r.setSmsReference(0x01020304); },
         [](const R& r) { return number(r.smsReference()); }, "16909060"},
        {"callerIdentification", 4052, {1}, [](R& r) { r.setCallerIdentification(1); },
         [](const R& r) { return number(r.callerIdentification()); }, "1"},
    };
    expectGoldenImage(rows);
}

TEST(SettingsRecordsTest, NetConfigRecordLayout)
{
    using R = NetConfigRecord;
    // Each field starts where the previous one ends (0 + 20 = 20, 20 + 104 = 124, up to 453 + 4 =
    // 457), so a width error in the record shifts every later field.
    const struct {
        R::Field field;
        const char* name;
        std::size_t offset;
        std::size_t width;
    } places[] = {
        {R::Name, "name", 0, 20},
        {R::UserName, "userName", 20, 104},
        {R::Password, "password", 124, 104},
        {R::DialNumber, "dialNumber", 228, 20},
        {R::ApnMode, "apnMode", 248, 4},
        {R::Apn, "apn", 252, 104},
        {R::DnsMode, "dnsMode", 356, 4},
        {R::PrimaryDns, "primaryDns", 360, 25},
        {R::StandbyDns, "standbyDns", 385, 25},
        {R::PdpAddrMode, "pdpAddrMode", 410, 4},
        {R::PdpAddress, "pdpAddress", 414, 25},
        {R::PdpType, "pdpType", 439, 5},
        {R::AuthType, "authType", 444, 5},
        {R::AskCredentials, "askCredentials", 449, 4},
        {R::SaveCredentials, "saveCredentials", 453, 4},
    };
    // Each field gets a value longer than its width, in a letter of its own, so the image
    // shows where each field starts and that it keeps its terminator.
    std::vector<FieldRow<R>> rows;
    // The fifteen fields get the letters 'A' through 'O' in table order.
    char letter = 'A';
    for (const auto& p : places) {
        // width - 1 letters plus the terminator exactly fill the slot; for name this is 19 'A's
        // with a zero at offset 19.
        const std::string kept(p.width - 1, letter);
        const std::string tooLong(p.width + 10, letter);
        // The lambdas copy p and tooLong because they run after this loop iteration has ended.
        rows.push_back({p.name, p.offset, text(kept), [p, tooLong](R& r) { r.setText(p.field, tooLong); },
                        [p](const R& r) { return r.text(p.field); }, kept});
        ++letter;
    }
    expectGoldenImage(rows);
}

TEST(SettingsRecordsTest, NdisConfigRecordLayout)
{
    using R = NdisConfigRecord;
    // name is cut to 19 characters plus terminator in 0..19; inUse is a 4-byte little-endian value
    // at offset 400, so 1 shows as 01 00 00 00.
    const std::vector<FieldRow<R>> rows = {
        {"name", 0, text(std::string(19, 'n')), [](R& r) { r.setName(std::string(30, 'n')); },
         [](const R& r) { return r.name(); }, std::string(19, 'n')},
        {"inUse", 400, {1, 0, 0, 0}, [](R& r) { r.setInUse(1); },
         [](const R& r) { return number(r.inUse()); }, "1"},
    };
    expectGoldenImage(rows);
}

TEST(SettingsRecordsTest, SmsConfigRecordIsBuiltFromTheMainSettings)
{
    // The expected image is 37 bytes: the 34-byte centre, then the validity character, a
    // status-report byte and the save-location character. The cases expect the report byte
    // reversed from the text setting: "0" gives 1 and "1" gives 0.
    const struct {
        const char* name;
        std::string centre;
        std::string validity;
        std::string statusReport;
        char saveLocation;
        Bytes expected;
    } cases[] = {
        {"reports asked for", "+4917", "2", "0", '1',
         [] {
             // 5 characters plus 29 zeros pad the centre to its 34-byte slot.
             Bytes b = text("+4917", 34 - 5);
             b.insert(b.end(), {'2', 1, '1'});
             return b;
         }()},
        {"reports declined", "+4917", "3", "1", '0',
         [] {
             Bytes b = text("+4917", 34 - 5);
             b.insert(b.end(), {'3', 0, '0'});
             return b;
         }()},
        {"never loaded", "", "", "", '\0', Bytes(37, 0)},
        {"full-width centre", std::string(40, '9'), "0", "0", '0',
         [] {
             // 40 nines cut to 33 plus one terminator also fill exactly 34 bytes.
             Bytes b = text(std::string(33, '9'));
             b.insert(b.end(), {'0', 1, '0'});
             return b;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record for each case, so no field carries over from the previous one.
        AllConfigRecord all;
        all.setSmsCentre(c.centre);
        all.setSmsValidity(c.validity);
        all.setSmsStatusReport(c.statusReport);
        all.setSmsSaveLocation(c.saveLocation);

        // The whole 37-byte image is compared, so a byte set by the wrong source field also fails.
        const SmsConfigRecord sms = SmsConfigRecord::fromAllConfig(all);
        EXPECT_EQ(Bytes(sms.bytes().begin(), sms.bytes().end()), c.expected);
    }
}

} // namespace
