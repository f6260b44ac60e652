#pragma once

#include <QString>

#include <cstddef>
#include <cstring>

// The text of a fixed-size text field of an engine record: the bytes before the first zero, or
// the whole field when it carries no terminator (the modem's bytes are not trusted to).
template <std::size_t N>
QString FieldText(const char (&field)[N])
{
    return QString::fromUtf8(field, static_cast<qsizetype>(strnlen(field, N)));
}
