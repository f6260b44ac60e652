#pragma once

#include "devengine/at/PhonebookParsers.h"
#include "devengine/devctl.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devengine {

class Engine;

// Slots one AT+CPBR=<first>,<last> reads when the engine reads a whole phonebook.
inline constexpr int kPhonebookChunk = 50;

// The card's phonebook of a storage: "SM" for 0 (SIM), "ME" for 1 (modem memory).
const char* cardBookName(std::uint8_t storage);

// The ranges in which a phonebook of these limits is read, chunk slots each, in order.
std::vector<std::pair<int, int>> phonebookReadRanges(const at::PhonebookLimits& limits,
                                                     int chunk = kPhonebookChunk);

// A number as the card's phonebook keeps it: digits, '*', '#', 'p', 'w' and ',', with '+'
// only first; at least one character.
bool isCardNumber(std::string_view number);

// A text the modem takes as it stands inside quotes under IRA: printable ASCII without '"'
// and '\'.
bool isPlainCardText(std::string_view text);

// The name cut to what a phonebook text field of textLength keeps: textLength characters of
// plain text, or textLength / 2 UTF-16 units when it goes as UCS2; never half a character.
std::string fitCardName(std::string_view name, int textLength, bool ucs2);

// Reads the storage's phonebook (limits, then every used slot in ranges) into the engine's
// contact list. What was read before a failure is kept.
int loadCardContacts(Engine& e, std::uint8_t storage);
// Contacts the storage holds: the list's count once read, else what +CPBS? says.
std::uint32_t cardContactCount(Engine& e, std::uint8_t storage);
// Writes the record's name and first number to slot index, or to the lowest free slot; on
// success the record holds the slot, and the name and number as the card keeps them.
int writeCardContact(Engine& e, MEC_ContactRecord& record, std::optional<std::uint32_t> index);
int eraseCardContact(Engine& e, std::uint8_t storage, std::uint32_t index);

} // namespace devengine
