#pragma once

#include <QString>

#include <cstddef>

// The network's string of a USSD answer as the user reads it, converted by its data coding
// scheme (3GPP TS 23.038, cell-broadcast coding groups; high four bits the group, low four the
// detail). Anything the scheme does not let us read is kept as it came or left out, never a
// failure: hex that ends early or holds other characters gives what could be read.
QString DecodeUssdText(const char* text, std::size_t width, int dataCodingScheme);

// Four hex digits per UTF-16 unit; a trailing part of fewer than four digits is dropped and a
// unit with a non-hex digit reads as U+FFFD.
QString DecodeUcs2HexLenient(QStringView hex);
