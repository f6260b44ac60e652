#include "engine/ussd/UssdText.h"

#include <cstring>

namespace {

int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

QString DecodeUcs2HexLenient(QStringView hex)
{
    QString out;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
        int unit = 0;
        for (qsizetype k = 0; k < 4 && unit >= 0; ++k) {
            const int digit = HexValue(hex[i + k]);
            unit = digit < 0 ? -1 : unit << 4 | digit;
        }
        if (unit != 0)
            out += unit < 0 ? QChar(QChar::ReplacementCharacter) : QChar(char16_t(unit));
    }
    // A surrogate without its partner reads as U+FFFD.
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i].isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate())
            ++i;
        else if (out[i].isSurrogate())
            out[i] = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

QString DecodeUssdText(const char* text, std::size_t width, int dataCodingScheme)
{
    const QString received = QString::fromUtf8(text, qsizetype(strnlen(text, width)));
    const int group = (dataCodingScheme >> 4) & 0x0F;
    const int detail = dataCodingScheme & 0x0F;
    switch (group) {
    case 1:
        // Detail 0: three characters of language indication ahead of the text. Detail 1: UCS2
        // after two octets of language indication (four hex digits).
        if (detail == 0)
            return received.mid(3);
        if (detail == 1)
            return DecodeUcs2HexLenient(QStringView(received).mid(4));
        return received;
    case 4: case 5: case 6: case 7:
        return detail >= 8 && detail <= 11 ? DecodeUcs2HexLenient(received) : received;
    case 14:
        return {};
    case 15:
        // The default alphabet (detail bit 2 clear) is text; 8-bit data is not.
        return (detail & 0x04) ? QString() : received;
    default:
        return received;
    }
}
