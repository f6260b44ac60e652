#pragma once

#include <QString>

#include <string>
#include <vector>

class SmsStoreAccess;

// How the composer's text counts: its alphabet, its length L in that alphabet, the most it may
// hold (M, five parts) and the parts it needs.
struct SmsTextCount {
    bool gsm = true;
    int length = 0;
    int maximum = 0;
    int parts = 1;
    // Characters still free in the part being written.
    int leftInPart = 0;
};
SmsTextCount CountSmsText(SmsStoreAccess& store, const QString& text);
// "Characters: L/parts" and what is left in the part; empty for an empty text.
QString CounterText(const SmsTextCount& count);
// The longest start of text that fits the maximum of its own alphabet (never half a
// surrogate pair); text itself when it fits.
QString FitText(SmsStoreAccess& store, const QString& text);

// What the composer does with a key pressed in the text field.
enum class KeyGuard {
    Pass,
    Swallow,        // Enter one character before the end: it would add two
    SwallowAndWarn, // the text is full: the key would add a character
};
struct KeyPress {
    int key = 0;
    bool control = false;
    bool hasSelection = false;
    bool addsText = true; // false for keys that only move the caret
};
KeyGuard GuardKey(const SmsTextCount& count, const KeyPress& press);

// The composer's recipient list: the trimmed field cut at ";" and the full-width semicolon,
// empty entries dropped. TooMany when more than 200 entries are there.
enum class RecipientCut { Ok, TooMany };
RecipientCut CutRecipients(const QString& field, std::vector<std::string>& out);
// Whether one entry is a number the card takes: at most 32 characters, not empty, every
// character one of the engine's number characters.
bool IsValidNumber(const std::string& entry);
