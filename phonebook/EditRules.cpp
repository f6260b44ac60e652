/*
 * Measures and fits contact texts as the SIM stores them. Text of GSM characters and Cyrillic
 * letters is counted in characters against twice the UCS-2 name length, three characters shorter
 * when any Cyrillic letter is present. Other text is cut by UTF-8 bytes and UTF-16 units instead.
 * E-mail lengths count escaped characters twice.
 */
#include "phonebook/EditRules.h"

#include "engine/sms/GsmAlphabet.h"

#include <algorithm>

namespace editrules {
namespace {

constexpr int kMaxNameBytes = 50;
constexpr std::uint32_t kMaxDefaultName = 49;
constexpr int kLongestName = 52;

bool isCyrillic(QChar c)
{
    const char16_t u = c.unicode();
    // The letters counted are U+0401, U+0451 and the block U+0410 to U+044F.
    return u == 0x0401 || (u >= 0x0410 && u <= 0x044F) || u == 0x0451;
}

} // namespace

int CyrillicCount(const QString& text)
{
    return static_cast<int>(std::count_if(text.begin(), text.end(), isCyrillic));
}

bool IsGsmOrCyrillic(const QString& text)
{
    // Cyrillic letters are taken out and the rest must pass IsGsmText. An all-Cyrillic text leaves
    // an empty rest.
    QString rest;
    for (QChar c : text) {
        if (!isCyrillic(c))
            rest += c;
    }
    return IsGsmText(rest.toStdString());
}

QString FitSimName(const QString& text, const ContactLimits& sim)
{
    // With nameUcs2Length 10, room is 20: a 25-character plain name is cut to 20, and one with a
    // Cyrillic letter is cut to 17.
    const int room = static_cast<int>(sim.nameUcs2Length) * 2;
    if (IsGsmOrCyrillic(text)) {
        const int length = static_cast<int>(text.size());
        if (CyrillicCount(text) == 0)
            return length >= room ? text.left(room) : text;
        return length + 3 >= room ? text.left(std::max(0, room - 3)) : text;
    }
    // Other text: its first 50 bytes, then cut until its UCS-2 form fits the room.
    QString fitted = QString::fromUtf8(text.toUtf8().left(kMaxNameBytes));
    // A 50-byte cut can split a character, which decodes as a replacement character. That
    // character is dropped.
    if (fitted.endsWith(QChar(QChar::ReplacementCharacter)))
        fitted.chop(1);
    const std::uint32_t d = std::min(sim.nameLength, kMaxDefaultName);
    const int byteRoom = std::min(room, kMaxNameBytes);
    // Units are chopped while twice the UTF-16 length exceeds the smaller of room and 50, stopping
    // early once the text is GSM text. A trailing high surrogate goes too.
    while (!fitted.isEmpty() && fitted.size() * 2 > byteRoom && !IsGsmText(fitted.toStdString())) {
        fitted.chop(1);
        if (!fitted.isEmpty() && fitted.back().isHighSurrogate())
            fitted.chop(1);
    }
    // Text that is GSM text at this point is cut to nameLength characters, at most 49.
    if (IsGsmText(fitted.toStdString()))
        fitted = fitted.left(static_cast<int>(d));
    return fitted;
}

bool NameTakesMore(const QString& text, const ContactLimits& limits)
{
    const int room = static_cast<int>(limits.nameUcs2Length) * 2;
    const int length = static_cast<int>(text.size());
    if (IsGsmOrCyrillic(text))
        return CyrillicCount(text) == 0 ? length < room : length + 3 < room;
    const int limit = std::min(static_cast<int>(limits.nameLength), kLongestName);
    // Other text compares half its UTF-8 byte count with nameLength, capped at 52.
    return text.toUtf8().size() / 2 < limit;
}

int SimEmailLength(const QString& text)
{
    int length = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // U+20AC counts two. Any other non-ASCII character makes the address unstorable, so the
        // result is -1.
        if (u == 0x20AC) {
            length += 2;
            continue;
        }
        if (u >= 0x80)
            return -1;
        switch (u) {
        case ' ':
        case '[':
        case '\\':
        case ']':
        case '^':
        case '{':
        case '|':
        case '}':
        // These ASCII characters count two and all others one, so "a b" gives 4.
        case '~': length += 2; break;
        default: length += 1; break;
        }
    }
    return length;
}

bool IsNumberText(const QString& text, const QString& characters)
{
    // An empty text passes, since all_of over nothing is true.
    return std::all_of(text.begin(), text.end(), [&](QChar c) { return characters.contains(c); });
}

} // namespace editrules
