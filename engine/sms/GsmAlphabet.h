#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The 7-bit alphabet as this program writes and reads it: the GSM default alphabet with its
// escape pairs, one code per byte (unpacked). Used by the SMS store, the phonebook and USSD.

// True when every character of the UTF-8 text has a 7-bit code, so the text can go as 7-bit.
bool IsGsmText(std::string_view text);

// UTF-16 text to codes (an extension character takes two, a character without code becomes a
// blank). Returns the number of codes, or -1 when outSize is below twice the input length.
int UnicodeToGsm(const char16_t* text, int length, std::uint8_t* out, int outSize);

// Codes to UTF-16. Returns the number of characters, or -1 when outSize is below length.
int GsmToUnicode(const std::uint8_t* codes, int length, char16_t* out, int outSize);

// The same for UTF-8 text, as the stores hold it.
std::vector<std::uint8_t> GsmCodesOf(std::string_view text);
std::string TextOfGsmCodes(const std::uint8_t* codes, std::size_t length);
