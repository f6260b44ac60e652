/*
 * Turns a SIM toolkit input request into the rules its dialog applies. StkInputModeOf maps the
 * record's mode number, the constructor clamps both lengths at zero, Accepts judges each edit,
 * TooShort decides whether sending is allowed, and Answer builds the string returned to the SIM.
 */
#include "engine/stk/StkInput.h"

#include "engine/sms/GsmAlphabet.h"

#include <algorithm>

namespace {

bool IsDialString(const QString& text)
{
    // Empty text passes because all_of holds on an empty range.
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('*') || c == QLatin1Char('#')
               || c == QLatin1Char('+');
    });
}

} // namespace

StkInputMode StkInputModeOf(int number)
{
    // Number 3 falls to the default, so it and any unknown number both map to Ucs2Text.
    switch (number) {
    case 0: return StkInputMode::GsmText;
    case 1: return StkInputMode::YesNo;
    case 2: return StkInputMode::Digits;
    case 4: return StkInputMode::Ucs2Digits;
    default: return StkInputMode::Ucs2Text;
    }
}

// A negative length from the record becomes 0; a maximum of 0 then keeps only empty text in the
// counted modes.
StkInputRules::StkInputRules(StkInputMode mode, int minLength, int maxLength)
    : m_mode(mode)
    , m_minLength(std::max(minLength, 0))
    , m_maxLength(std::max(maxLength, 0))
{
}

bool StkInputRules::Accepts(const QString& text) const
{
    switch (m_mode) {
    case StkInputMode::GsmText: {
        const std::string utf8 = text.toStdString();
        // Counted in GSM codes, not characters, so a code that takes two slots uses up two of
        // maxLength.
        return IsGsmText(utf8) && GsmCodesOf(utf8).size() <= std::size_t(m_maxLength);
    }
    case StkInputMode::Digits: return IsDialString(text) && text.size() <= m_maxLength;
    case StkInputMode::Ucs2Text: return text.size() <= m_maxLength;
    // For example, with maxLength 10 at most 5 digits are kept.
    case StkInputMode::Ucs2Digits: return IsDialString(text) && text.size() <= m_maxLength / 2;
    case StkInputMode::YesNo: return true;
    }
    return true;
}

bool StkInputRules::TooShort(const QString& text) const
{
    switch (m_mode) {
    case StkInputMode::GsmText:
    case StkInputMode::Digits: return text.toUtf8().size() < m_minLength;
    case StkInputMode::Ucs2Text:
    // Each UTF-16 unit counts as two bytes, so minLength 4 needs at least 2 units.
    case StkInputMode::Ucs2Digits: return text.size() * 2 < m_minLength;
    case StkInputMode::YesNo: return false;
    }
    return false;
}

std::string StkInputRules::Answer(const QString& text, bool yes) const
{
    if (m_mode == StkInputMode::YesNo)
        return yes ? "1" : "0";
    // Every mode except yes/no sends the text as UTF-8.
    return text.toStdString();
}
