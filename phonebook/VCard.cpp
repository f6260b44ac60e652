/*
 * Reads and writes vCard text for the phonebook. Read normalises line ends, rebuilds logical lines
 * and parses each into a Property. Properties between BEGIN:VCARD and END:VCARD are gathered into
 * a Card, which is turned into a PC ContactRecord when the card finishes. Cards that cannot become
 * contacts are listed in skipped, and problems within a card are listed in notes. Write emits one
 * 3.0 or 4.0 card per record, escaping text values and folding each line at 75 UTF-8 bytes, with a
 * CATEGORIES line taken from groupNames by the same index.
 */
#include "phonebook/VCard.h"

#include "engine/FieldText.h"
#include "phonebook/PbPage.h"

#include <QStringDecoder>

#include <algorithm>
#include <cctype>

#include <cstring>
#include <optional>

namespace vcard {
namespace {

// Continuation lines begin with a blank, so after the first piece they hold 74 content bytes and
// stay at 75 in all.
constexpr int kFoldBytes = 75;

// One parsed content line. ParseProperty fills it, and ValueText and Take read it.
struct Property {
    QByteArray name;                // upper case, without a group prefix
    QList<QByteArray> types;        // upper case TYPE values and bare 2.1 types
    QByteArray encoding;            // upper case, empty when none
    QByteArray charset;
    QByteArray value;               // raw bytes after the colon
};

// Splits at separator outside double quotes.
QList<QByteArray> SplitOutsideQuotes(const QByteArray& text, char separator)
{
    // Quote characters stay in the parts. For example, TYPE="a;b";X gives TYPE="a;b" and X. Empty
    // text gives one empty part.
    QList<QByteArray> parts;
    QByteArray current;
    bool quoted = false;
    for (char c : text) {
        if (c == '"')
            quoted = !quoted;
        if (c == separator && !quoted) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current;
    return parts;
}

// The logical lines of the file: folds (a line end and a blank or tab) undone, the soft breaks
// of QUOTED-PRINTABLE values ("=" at a line's end) joined, and a line that cannot start a
// property (a broken fold) joined to the one before.
QList<QByteArray> LogicalLines(const QByteArray& file)
{
    QByteArray text = file;
    // CRLF is replaced before lone CR, so a CRLF pair becomes one line end, not two.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    // A leading UTF-8 byte order mark is dropped so it does not become part of the first name.
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    QList<QByteArray> lines;
    bool softBreak = false;
    for (const QByteArray& raw : text.split('\n')) {
        // Folds are handled before soft breaks. A line starting with a blank or tab continues the
        // previous line, minus that one character.
        if (!lines.isEmpty() && (raw.startsWith(' ') || raw.startsWith('\t'))) {
            lines.back() += raw.mid(1);
            continue;
        }
        // The previous line's trailing "=" is removed and this raw line appended. The join
        // continues while the joined line still ends with "=".
        if (!lines.isEmpty() && softBreak) {
            lines.back().chop(1);
            lines.back() += raw;
            softBreak = lines.back().endsWith('=');
            continue;
        }
        // A line starts a property only when a colon follows at least one character and the name
        // before the first ";" holds only letters, digits, "-", "." and "_". "TEL;CELL:1"
        // qualifies, but "hello world" does not.
        const int colon = raw.indexOf(':');
        const QByteArray head = colon > 0 ? raw.left(colon) : QByteArray();
        bool startsProperty = colon > 0;
        for (char c : head.left(head.indexOf(';') < 0 ? head.size() : head.indexOf(';'))) {
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_'))
                startsProperty = false;
        }
        // Text that cannot start a property is appended to the line before it. Before any line
        // exists, such text is kept as a line of its own.
        if (!startsProperty && !lines.isEmpty() && !raw.trimmed().isEmpty()) {
            lines.back() += raw;
            continue;
        }
        if (raw.trimmed().isEmpty())
            continue;
        lines << raw;
        // A new soft break is expected only when the parameters name QUOTED-PRINTABLE and the line
        // ends with "=".
        softBreak = head.toUpper().contains("QUOTED-PRINTABLE") && raw.endsWith('=');
    }
    return lines;
}

std::optional<Property> ParseProperty(const QByteArray& line)
{
    // The first colon outside double quotes splits the head from the value. A line with no such
    // colon gives nullopt.
    const QList<QByteArray> headAndValue = [&] {
        // The colon that ends the name and parameters lies outside quotes.
        bool quoted = false;
        for (int i = 0; i < line.size(); ++i) {
            if (line[i] == '"')
                quoted = !quoted;
            else if (line[i] == ':' && !quoted)
                return QList<QByteArray>{line.left(i), line.mid(i + 1)};
        }
        return QList<QByteArray>{};
    }();
    if (headAndValue.size() != 2)
        return std::nullopt;
    QList<QByteArray> parts = SplitOutsideQuotes(headAndValue[0], ';');
    Property property;
    property.name = parts.takeFirst().trimmed().toUpper();
    // A group prefix is dropped: "item1.TEL" becomes "TEL".
    const int dot = property.name.lastIndexOf('.');
    if (dot >= 0)
        property.name = property.name.mid(dot + 1);
    property.value = headAndValue[1];
    for (const QByteArray& parameter : parts) {
        const int eq = parameter.indexOf('=');
        const QByteArray key = (eq < 0 ? parameter : parameter.left(eq)).trimmed().toUpper();
        QByteArray value = eq < 0 ? QByteArray() : parameter.mid(eq + 1).trimmed();
        // One pair of surrounding double quotes is removed from a parameter value.
        if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2)
            value = value.mid(1, value.size() - 2);
        // Bare 2.1 parameters: the four encoding words set the encoding, and anything else counts
        // as a type. For example, TEL;CELL;VOICE gives the types CELL and VOICE.
        if (eq < 0) {
            // vCard 2.1 writes bare types and encodings.
            if (key == "QUOTED-PRINTABLE" || key == "BASE64" || key == "8BIT" || key == "7BIT")
                property.encoding = key;
            else
                property.types << key;
        } else if (key == "TYPE") {
            // A TYPE list such as cell,voice gives CELL and VOICE.
            for (const QByteArray& type : value.split(','))
                property.types << type.trimmed().toUpper();
        } else if (key == "ENCODING") {
            property.encoding = value.toUpper();
        } else if (key == "CHARSET") {
            property.charset = value;
        } else if (key == "PREF") {
            // PREF is kept as a type but plays no part in RankOf.
            property.types << "PREF";
        }
    }
    return property;
}

QByteArray DecodeQuotedPrintable(const QByteArray& value)
{
    QByteArray out;
    for (int i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // Each "=" followed by two hex digits becomes one byte. An "=" without two valid hex
        // digits after it is kept as a literal character.
        if (c == '=' && i + 2 < value.size()) {
            bool ok = false;
            const int byte = value.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += static_cast<char>(byte);
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// The value's text from its bytes: decoded from its transfer encoding, then from its character
// set (UTF-8 unless told). False in known when an encoding or character set was not known and
// the bytes were taken as they were.
QString ValueText(const Property& property, bool& known)
{
    known = true;
    QByteArray bytes = property.value;
    // Q and B are also accepted as short names. An unknown encoding leaves the bytes as they are
    // and clears known.
    if (property.encoding == "QUOTED-PRINTABLE" || property.encoding == "Q")
        bytes = DecodeQuotedPrintable(bytes);
    else if (property.encoding == "BASE64" || property.encoding == "B")
        bytes = QByteArray::fromBase64(bytes);
    else if (!property.encoding.isEmpty() && property.encoding != "8BIT" && property.encoding != "7BIT")
        known = false;
    const QByteArray charset = property.charset.toUpper();
    if (charset.isEmpty() || charset == "UTF-8" || charset == "UTF8")
        return QString::fromUtf8(bytes);
    if (charset == "ISO-8859-1" || charset == "LATIN1" || charset == "US-ASCII")
        return QString::fromLatin1(bytes);
    // Other character sets go through QStringDecoder by name. An unknown name or a decode error
    // falls back to UTF-8 and clears known.
    QStringDecoder decoder(property.charset.constData());
    if (decoder.isValid()) {
        const QString text = decoder.decode(bytes);
        if (!decoder.hasError())
            return text;
    }
    known = false;
    return QString::fromUtf8(bytes);
}

// Undoes the backslash escapes of 3.0 and 4.0 text values.
QString Unescaped(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // "\n" and "\N" become a line break, and any other escaped character stands for itself, so
        // "\," gives ",". A lone trailing backslash is kept.
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[++i];
            out += next == QLatin1Char('n') || next == QLatin1Char('N') ? QChar(QLatin1Char('\n')) : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The components of a structured value (N), split at unescaped semicolons.
QStringList Components(const QString& text)
{
    QStringList parts;
    QString current;
    for (int i = 0; i < text.size(); ++i) {
        // Escapes are kept intact until the split, so "\;" does not split, and each part is then
        // unescaped. "Doe;John;;Dr." gives Doe, John, an empty part and Dr.
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            current += text[i];
            current += text[++i];
        } else if (text[i] == QLatin1Char(';')) {
            parts << Unescaped(current);
            current.clear();
        } else {
            current += text[i];
        }
    }
    parts << Unescaped(current);
    return parts;
}


// A number as a phone keeps it: "tel:" and visual separators dropped.
QString NumberOf(QString text)
{
    // Digits, "+", "*", "#" and the pause letters p and w are kept, and reading stops at ";".
    // "tel:+1 (234) 56-78;ext=9" gives "+12345678".
    if (text.startsWith(QStringLiteral("tel:"), Qt::CaseInsensitive))
        text = text.mid(4);
    QString out;
    for (QChar c : text) {
        if (c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('*') || c == QLatin1Char('#')
            || c == QLatin1Char('p') || c == QLatin1Char('P') || c == QLatin1Char('w') || c == QLatin1Char('W'))
            out += c;
        else if (c == QLatin1Char(';'))
            break;
    }
    return out;
}

struct Card {
    QString formattedName;
    QString structuredName;
    struct Number {
        QString text;
        int rank;  // 0 mobile, 1 home, 2 other
    };
    std::vector<Number> numbers;
    QString email;
    QString web;
    QString note;
    // Read turns each entry into a note, labelled with the card's number and name.
    QStringList problems;
};

// A mobile type outranks HOME whatever the order, so HOME,CELL ranks 0.
int RankOf(const QList<QByteArray>& types)
{
    for (const QByteArray& type : types) {
        if (type == "CELL" || type == "MOBILE" || type == "IPHONE")
            return 0;
    }
    for (const QByteArray& type : types) {
        if (type == "HOME")
            return 1;
    }
    return 2;
}

void Take(Card& card, const Property& property)
{
    bool known = true;
    const QString text = ValueText(property, known);
    // A value in an unknown encoding is still used, and the card gets a note about it.
    if (!known)
        card.problems << QStringLiteral("%1 in an unknown encoding, kept as read").arg(QString::fromLatin1(property.name));
    // A later FN or N replaces an earlier one. For EMAIL, URL and NOTE, only the first is kept.
    if (property.name == "FN") {
        card.formattedName = Unescaped(text).trimmed();
    } else if (property.name == "N") {
        QStringList parts = Components(text);
        // Family, given, additional, prefixes, suffixes: shown as "prefix given additional family suffix".
        while (parts.size() < 5)
            parts << QString();
        // The N parts are reordered and the empty ones removed. "Doe;John;Q;Dr.;Jr." gives "Dr.
        // John Q Doe Jr.".
        QStringList order{parts[3], parts[1], parts[2], parts[0], parts[4]};
        order.removeAll(QString());
        card.structuredName = order.join(QLatin1Char(' ')).simplified();
    } else if (property.name == "TEL") {
        // A TEL value left with no dialable characters is not stored, and the card gets a note
        // instead.
        const QString number = NumberOf(Unescaped(text));
        if (!number.isEmpty())
            card.numbers.push_back({number, RankOf(property.types)});
        else
            card.problems << QStringLiteral("a number without digits left out");
    } else if (property.name == "EMAIL" && card.email.isEmpty()) {
        card.email = Unescaped(text).trimmed();
    } else if (property.name == "URL" && card.web.isEmpty()) {
        card.web = Unescaped(text).trimmed();
    } else if (property.name == "NOTE" && card.note.isEmpty()) {
        card.note = Unescaped(text);
    }
}

} // namespace

ReadResult Read(const QByteArray& file)
{
    ReadResult result;
    std::optional<Card> card;
    int cardNumber = 0;
    auto finish = [&] {
        // FN is preferred, and N is used when FN is empty.
        const QString name = !card->formattedName.isEmpty() ? card->formattedName : card->structuredName;
        const QString label = QStringLiteral("card %1").arg(cardNumber);
        // A card with neither a name nor a number becomes no contact and is listed in skipped.
        if (name.isEmpty() && card->numbers.empty()) {
            result.skipped << label + QStringLiteral(": no name and no number");
            return;
        }
        ContactRecord r{};
        r.storage = contacts::PcStorage;
        // With no name, the first number in file order becomes the name, since the sort comes
        // after. A false result from PutField is noted as a cut name.
        if (!PutField(r.name, name.isEmpty() ? card->numbers.front().text : name))
            card->problems << QStringLiteral("the name was cut");
        // The stable sort keeps file order within a rank, so the first CELL read takes the first
        // slot.
        std::stable_sort(card->numbers.begin(), card->numbers.end(),
                         [](const Card::Number& a, const Card::Number& b) { return a.rank < b.rank; });
        // A mobile goes first, a home number second; without them the slots stay empty.
        int slot = 0;
        int left = 0;
        for (const Card::Number& number : card->numbers) {
            // A home number with no mobile before it jumps to the Home slot, and an other number
            // jumps to at least Phone1. Extra numbers of a rank fill the slots after it. Numbers
            // that reach NumberCount are only counted.
            if (number.rank == 1 && slot == 0)
                slot = ContactRecord::Home;
            if (number.rank == 2 && slot < ContactRecord::Phone1)
                slot = ContactRecord::Phone1;
            if (slot >= ContactRecord::NumberCount) {
                ++left;
                continue;
            }
            PutField(r.numbers[slot].number, number.text);
            ++slot;
        }
        if (left > 0)
            card->problems << QStringLiteral("%1 more numbers than a contact holds left out").arg(left);
        PutField(r.email, card->email);
        PutField(r.web, card->web);
        PutField(r.note, card->note);
        // The record is added before its notes, and each note carries the card number and the
        // stored name.
        result.contacts.push_back(r);
        for (const QString& problem : card->problems)
            result.notes << label + QStringLiteral(" (") + FieldText(r.name) + QStringLiteral("): ") + problem;
    };
    for (const QByteArray& line : LogicalLines(file)) {
        const std::optional<Property> property = ParseProperty(line);
        // An unparseable line earns a note only inside a card. Outside a card it is ignored.
        if (!property) {
            if (card)
                card->problems << QStringLiteral("an unreadable line left out");
            continue;
        }
        if (property->name == "BEGIN" && property->value.trimmed().toUpper() == "VCARD") {
            // A BEGIN while a card is open drops the open card into skipped, and the new card
            // starts in its place.
            if (card) {
                result.skipped << QStringLiteral("card %1: no END").arg(cardNumber);
            }
            card.emplace();
            ++cardNumber;
        } else if (property->name == "END" && property->value.trimmed().toUpper() == "VCARD") {
            // An END with no open card is ignored. Properties outside any card are never taken.
            if (card)
                finish();
            card.reset();
        } else if (card) {
            Take(*card, *property);
        }
    }
    // A card still open at the end of the file is finished as a contact, and a note is added even
    // when finish skipped it.
    if (card) {
        finish();
        result.notes << QStringLiteral("card %1: the file ended inside the card").arg(cardNumber);
    }
    return result;
}

namespace {

// Backslash, comma and semicolon get a backslash, line breaks become "\n" and carriage returns are
// dropped.
QString Escaped(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';'))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
            continue;
        }
        if (c == QLatin1Char('\r'))
            continue;
        out += c;
    }
    return out;
}

// One content line folded at 75 bytes, never inside a character.
void AppendLine(QByteArray& out, const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    int start = 0;
    int room = kFoldBytes;
    // A 100-byte ASCII line gives 75 bytes, then CRLF and a blank, then the last 25 bytes.
    while (bytes.size() - start > room) {
        int end = start + room;
        // The cut point steps back over UTF-8 continuation bytes (10xxxxxx), so no multibyte
        // character is split across lines.
        while (end > start && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
            --end;
        out += bytes.mid(start, end - start);
        out += "\r\n ";
        start = end;
        room = kFoldBytes - 1;
    }
    out += bytes.mid(start);
    out += "\r\n";
}

} // namespace

QByteArray Write(const std::vector<ContactRecord>& list, Version version, const QStringList& groupNames)
{
    const bool v4 = version == Version::V40;
    // The TEL type for each number slot, in slot order. Version 4.0 writes it in lower case.
    const char* types[ContactRecord::NumberCount] = {"CELL", "HOME", "WORK", "VOICE", "VOICE"};
    QByteArray out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ContactRecord& r = list[i];
        AppendLine(out, QStringLiteral("BEGIN:VCARD"));
        AppendLine(out, v4 ? QStringLiteral("VERSION:4.0") : QStringLiteral("VERSION:3.0"));
        const QString name = FieldText(r.name);
        AppendLine(out, QStringLiteral("FN:") + Escaped(name));
        // The whole name goes into the family part of N, and the other four parts are left empty.
        AppendLine(out, QStringLiteral("N:") + Escaped(name) + QStringLiteral(";;;;"));
        for (int n = 0; n < ContactRecord::NumberCount; ++n) {
            const QString number = FieldText(r.numbers[n].number);
            if (number.isEmpty())
                continue;
            const QString type = QString::fromLatin1(types[n]);
            AppendLine(out, QStringLiteral("TEL;TYPE=%1:%2").arg(v4 ? type.toLower() : type, number));
        }
        // A text field is written only when its first element is non-zero. The URL is written
        // without escaping.
        if (r.email[0])
            AppendLine(out, (v4 ? QStringLiteral("EMAIL:") : QStringLiteral("EMAIL;TYPE=INTERNET:")) + Escaped(FieldText(r.email)));
        if (r.web[0])
            AppendLine(out, QStringLiteral("URL:") + FieldText(r.web));
        if (r.note[0])
            AppendLine(out, QStringLiteral("NOTE:") + Escaped(FieldText(r.note)));
        // groupNames is matched to records by index. A missing or empty name writes no CATEGORIES
        // line.
        if (i < static_cast<std::size_t>(groupNames.size()) && !groupNames[static_cast<qsizetype>(i)].isEmpty())
            AppendLine(out, QStringLiteral("CATEGORIES:") + Escaped(groupNames[static_cast<qsizetype>(i)]));
        AppendLine(out, QStringLiteral("END:VCARD"));
    }
    return out;
}

} // namespace vcard
