// The vCard reader against cards as phones and address books write them, and a round trip
// through the writer in both versions.
#include "engine/FieldText.h"
#include "phonebook/VCard.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// One contact as the reader should return it. numbers is compared with NumbersOf, so it holds the
// slots only up to the last number that is set.
struct Expected {
    QString name;
    std::vector<QString> numbers;  // mobile, home, phone 1, phone 2, phone 3
    QString email;
    QString note;
};

// One file fed to vcard::Read. contacts lists the expected contacts in file order, and skipped and
// notes are the expected counts of entries in ReadResult::skipped and ReadResult::notes.
struct CardCase {
    const char* name;
    QByteArray file;
    std::vector<Expected> contacts;
    int skipped;
    int notes;
};

std::vector<QString> NumbersOf(const ContactRecord& r)
{
    std::vector<QString> numbers;
    for (const ContactNumber& n : r.numbers)
        numbers.push_back(FieldText(n.number));
    while (!numbers.empty() && numbers.back().isEmpty())
        numbers.pop_back();
    return numbers;
}

TEST(VCardTest, CardsFromPhonesAndAddressBooks)
{
    // Slots follow the TEL type, not line order. In the second card the HOME line comes first, yet
    // the CELL number still fills the first slot. A WORK number lands in the third slot and leaves
    // the home slot empty. In the Finn card the letters-only number and the sixth number are both
    // dropped, and the card expects two notes. In the cut-off card the number also becomes the
    // name, with one note.
    const CardCase cases[] = {
        {"iPhone 3.0 with grouped items and several types",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Apple Inc.//iPhone OS 17.0//EN\r\nN:M\xC3\xBCller;Anna;;;\r\n"
         "FN:Anna M\xC3\xBCller\r\nitem1.TEL;type=CELL;type=VOICE;type=pref:+49 170 1234567\r\n"
         "TEL;type=HOME;type=VOICE:030 123456\r\nEMAIL;type=INTERNET;type=HOME;type=pref:anna@example.org\r\n"
         "item1.X-ABLabel:mobile\r\nEND:VCARD\r\n",
         {{QString::fromUtf8("Anna Müller"), {"+491701234567", "030123456"}, "anna@example.org", {}}}, 0, 0},
        {"Android 2.1 with UTF-8 QUOTED-PRINTABLE and no FN",
         "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D0=9F=D0=B5=D1=82=D1=80=D0=BE=D0=B2;=D0=98=D0=B2=D0=B0=D0=BD;;;\n"
         "TEL;HOME:+7 495 1112233\nTEL;CELL:+7 916 1234567\nEND:VCARD\n",
         {{QString::fromUtf8("Иван Петров"), {"+79161234567", "+74951112233"}, {}, {}}}, 0, 0},
        {"Nokia 2.1 with an ISO-8859-1 name and bare types",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN;ENCODING=QUOTED-PRINTABLE;CHARSET=ISO-8859-1:J=F6rg;;;;\r\n"
         "TEL;CELL;VOICE:0171 555\r\nTEL;WORK;VOICE:030-555\r\nEND:VCARD\r\n",
         {{QString::fromUtf8("Jörg"), {"0171555", "", "030555"}, {}, {}}}, 0, 0},
        {"soft line breaks of a QUOTED-PRINTABLE note",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Bob\r\nTEL;CELL:0170\r\nNOTE;ENCODING=QUOTED-PRINTABLE:first line=0D=0Asecond =\r\nline\r\nEND:VCARD\r\n",
         {{"Bob", {"0170"}, {}, "first line\r\nsecond line"}}, 0, 0},
        {"4.0 from a desktop address book with a tel URI",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Jane Doe\r\nTEL;VALUE=uri;TYPE=\"voice,cell\":tel:+1-555-555-5555\r\n"
         "EMAIL:jane@example.com\r\nNOTE:comma\\, semicolon\\; and\\nnew line\r\nEND:VCARD\r\n",
         {{"Jane Doe", {"+15555555555"}, "jane@example.com", "comma, semicolon; and\nnew line"}}, 0, 0},
        {"folded line and a broken fold",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Carl\r\n  Smith\r\nTEL;TYPE=CELL:0170\r\nNOTE:a note that was\r\ncut without a blank\r\nEND:VCARD\r\n",
         {{"Carl Smith", {"0170"}, {}, "a note that wascut without a blank"}}, 0, 0},
        {"unknown encoding and character set are kept as read",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;ENCODING=X-ZIP:Dora\r\nTEL;CELL:0170\r\nNOTE;CHARSET=X-NONE:plain\r\nEND:VCARD\r\n",
         {{"Dora", {"0170"}, {}, "plain"}}, 0, 2},
        {"a card without name or number is skipped and said",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL:x@example.org\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nFN:Eve\r\nEND:VCARD\r\n",
         {{"Eve", {}, {}, {}}}, 1, 0},
        {"a number with letters only and a sixth number",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Finn\r\nTEL:call me\r\nTEL;TYPE=CELL:1\r\nTEL;TYPE=HOME:2\r\nTEL:3\r\nTEL:4\r\nTEL:5\r\nTEL:6\r\nEND:VCARD\r\n",
         {{"Finn", {"1", "2", "3", "4", "5"}, {}, {}}}, 0, 2},
        {"a number without a name names the contact, a file cut inside the card",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nTEL:+4930\r\n", {{"+4930", {"", "", "+4930"}, {}, {}}}, 0, 1},
        {"not a vCard", "Name,Phone\r\nAnna,0170\r\n", {}, 0, 0},
    };
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.name);
        const vcard::ReadResult read = vcard::Read(c.file);
        // ASSERT ends this case before the loop indexes past c.contacts when the counts differ.
        ASSERT_EQ(read.contacts.size(), c.contacts.size());
        for (std::size_t i = 0; i < read.contacts.size(); ++i) {
            const ContactRecord& r = read.contacts[i];
            EXPECT_EQ(FieldText(r.name), c.contacts[i].name);
            EXPECT_EQ(NumbersOf(r), c.contacts[i].numbers);
            EXPECT_EQ(FieldText(r.email), c.contacts[i].email);
            EXPECT_EQ(FieldText(r.note), c.contacts[i].note);
            // Every contact read from a file is expected to be marked as PC storage, whatever the
            // card said.
            EXPECT_EQ(r.storage, contacts::PcStorage);
        }
        // Joining the messages with '|' prints them when a count is wrong, so a failing case shows
        // which cards were skipped or what was noted.
        EXPECT_EQ(read.skipped.size(), c.skipped) << read.skipped.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(read.notes.size(), c.notes) << read.notes.join(QLatin1Char('|')).toStdString();
    }
}

TEST(VCardTest, WrittenCardsReadBackTheSameInBothVersions)
{
    std::vector<ContactRecord> list(2);
    // Zeroing clears every fixed-size character buffer, so fields left unset read back as empty C
    // strings.
    std::memset(list.data(), 0, sizeof(ContactRecord) * list.size());
    // The name is multi-byte UTF-8 text and must come back byte for byte, since EXPECT_STREQ
    // compares the raw bytes.
    std::strcpy(list[0].name, "\xE5\xBC\xA0\xE4\xBC\x9F\xE5\xBC\xA0\xE4\xBC\x9F\xE5\xBC\xA0\xE4\xBC\x9F\xE5\xBC\xA0\xE4\xBC\x9F\xE5\xBC\xA0\xE4\xBC\x9F"
                          "\xE5\xBC\xA0\xE4\xBC\x9F\xE5\xBC\xA0\xE4\xBC\x9F\xE5\xBC\xA0\xE4\xBC\x9F\xE5\xBC\xA0\xE4\xBC\x9F");
    // Filling slots 0 and 2 with slot 1 empty checks that the gap survives the round trip, because
    // NumbersOf keeps inner empty slots.
    std::strcpy(list[0].numbers[0].number, "+8613912345678");
    std::strcpy(list[0].numbers[2].number, "0101234");
    std::strcpy(list[0].email, "zhang@example.cn");
    // The note and web values hold semicolons, commas and a backslash. The writer has to escape
    // these and the reader unescape them for the STREQ checks to hold.
    std::strcpy(list[0].note, "semi; comma, back\\slash");
    std::strcpy(list[0].web, "http://example.cn/a;b");
    std::strcpy(list[1].name, "Anna");
    std::strcpy(list[1].numbers[1].number, "030123");
    // The same list is written once as 3.0 and once as 4.0, and each file is read back.
    for (vcard::Version version : {vcard::Version::V30, vcard::Version::V40}) {
        const QByteArray file = vcard::Write(list, version, {QStringLiteral("Family"), QString()});
        // No line may exceed 76 bytes. If the writer ends lines with CRLF, the \r stays in each
        // piece after the split on \n and counts towards the limit.
        for (const QByteArray& line : file.split('\n'))
            EXPECT_LE(line.size(), 76) << line.toStdString();
        EXPECT_TRUE(file.contains(version == vcard::Version::V40 ? "VERSION:4.0" : "VERSION:3.0"));
        const vcard::ReadResult read = vcard::Read(file);
        ASSERT_EQ(read.contacts.size(), 2u);
        EXPECT_TRUE(read.skipped.isEmpty());
        // An empty notes list means the reader met nothing in the writer's output that it had to
        // keep as read or drop.
        EXPECT_TRUE(read.notes.isEmpty()) << read.notes.join(QLatin1Char('|')).toStdString();
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_STREQ(read.contacts[i].name, list[i].name);
            EXPECT_EQ(NumbersOf(read.contacts[i]), NumbersOf(list[i]));
            EXPECT_STREQ(read.contacts[i].email, list[i].email);
            EXPECT_STREQ(read.contacts[i].note, list[i].note);
            EXPECT_STREQ(read.contacts[i].web, list[i].web);
        }
    }
}

} // namespace
