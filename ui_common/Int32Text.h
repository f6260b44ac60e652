#pragma once

#include <QStringView>

#include <optional>

// The value of text read as a 32-bit integer: leading blanks, an optional sign, then decimal
// digits, or hexadecimal digits after "$" or "0x". Nothing may follow the digits. Decimal values
// must fit a signed 32-bit integer; hexadecimal ones are a 32-bit pattern (at most FFFFFFFF) and
// read as its signed value. nullopt for anything else.
std::optional<int> ParseInt32Text(QStringView text);

// True when ParseInt32Text reads text.
bool IsInt32Text(QStringView text);
