#pragma once

#include <QString>

#include <string>

// What an input request of the SIM asks for, valued as the toolkit record carries it.
enum class StkInputMode {
    GsmText = 0,    // text in the 7-bit default alphabet
    YesNo = 1,
    Digits = 2,     // 0-9, *, # and +
    Ucs2Text = 3,
    Ucs2Digits = 4, // digits, sent as UCS2
};

// The mode of a record's number; a number the program does not know reads as UCS2 text, which
// takes whatever the user types.
StkInputMode StkInputModeOf(int number);

// The rules of the input dialog for one request.
class StkInputRules {
public:
    StkInputRules(StkInputMode mode, int minLength, int maxLength);

    StkInputMode Mode() const { return m_mode; }
    int MinLength() const { return m_minLength; }
    int MaxLength() const { return m_maxLength; }

    // Whether the dialog keeps text as the user changed it (otherwise the last accepted text
    // comes back): 7-bit text counted in codes (an extension character counts two), digits and
    // UCS2 text counted in characters, UCS2 digits in characters up to half the maximum.
    bool Accepts(const QString& text) const;
    // Whether text is too short to send: 7-bit text and digits counted in bytes, UCS2 in bytes
    // of UTF-16.
    bool TooShort(const QString& text) const;
    // The answer sent to the SIM: the text, or "1" / "0" for a yes/no request.
    std::string Answer(const QString& text, bool yes) const;

private:
    StkInputMode m_mode;
    int m_minLength;
    int m_maxLength;
};
