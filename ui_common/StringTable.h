#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>

// The texts of a language pack by message number.
using StringTable = QHash<int, QString>;

// The longest text a look-up gives, in UTF-8 bytes (a 1000-byte buffer with its terminating zero).
inline constexpr int kMaxMessageTextBytes = 999;

// Reads a language pack: UTF-8 text, one `number=text` per line, `\n` `\r` `\t` `\\` escapes in the
// text, `#` comment lines and blank lines. A line that does not follow this form (no '=', a number
// that is not one, an unknown escape) is skipped. Texts longer than kMaxMessageTextBytes are cut at
// a character boundary; a later line for the same number replaces an earlier one.
StringTable ParseStringTable(QByteArrayView pack);
