#pragma once

#include <QStringView>

// True when text reads as a 32-bit integer: leading blanks, an optional sign, then decimal
// digits, or hexadecimal digits after "$" or "0x". Nothing may follow the digits. Decimal
// values must fit a signed 32-bit integer; hexadecimal ones are a 32-bit pattern (at most
// FFFFFFFF).
bool IsInt32Text(QStringView text);
