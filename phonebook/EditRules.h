#pragma once

#include "engine/phonebook/ContactLimits.h"

#include <QString>

// The contact editor's input rules apart from its widgets: the SIM's name room (names of 7-bit
// characters or Cyrillic letters are counted as the card stores them), the SIM's e-mail
// characters and the characters a number may hold.
namespace editrules {

// True when every character is 7-bit or a Cyrillic letter (U+0401, U+0410 to U+044F, U+0451).
bool IsGsmOrCyrillic(const QString& text);
int CyrillicCount(const QString& text);

// The SIM name fitted to the SIM's room: a 7-bit name to twice the UCS-2 length, a name with
// Cyrillic letters three characters shorter; any other text as the store fits a field.
QString FitSimName(const QString& text, const ContactLimits& sim);

// Whether the name field takes one more character with the storage's limits.
bool NameTakesMore(const QString& text, const ContactLimits& limits);

// The length the SIM counts for an e-mail address (the characters it stores as escapes count
// twice); -1 when the text holds a character the SIM cannot store.
int SimEmailLength(const QString& text);

// True when every character of text is in the number character set.
bool IsNumberText(const QString& text, const QString& characters);

} // namespace editrules
