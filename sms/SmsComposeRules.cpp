/*
 * Measures the composer's text against the card's SMS limits and turns the result into the counter
 * line, a cut-down text that fits, and a decision for each key press; it also splits and checks
 * the recipient field. The store supplies the text measure (alphabet and length) and the limits of
 * that alphabet for the modem storage. Every other function here works from the SmsTextCount built
 * from these. The maximum is five parts of the alphabet's part length, so a change of alphabet
 * changes both the length and the maximum.
 */
#include "sms/SmsComposeRules.h"

#include "engine/sms/TBL_sms.h"
#include "sms/SmsStoreAccess.h"
#include "ui_common/TResStringManager.h"

#include <QKeySequence>

#include <algorithm>

namespace {

// The most parts one message may take; the maximum length is this times the part length of the
// text's alphabet.
constexpr int kMaxParts = 5;
// A second separator for recipients besides the ASCII semicolon: the full-width semicolon, U+FF1B.
const QChar kFullWidthSemicolon(0xFF1B);

// Cuts one UTF-16 unit off the end, or both halves of a surrogate pair.
void ChopLast(QString& text)
{
    const qsizetype n = text.size();
    // Both halves are checked, so a lone low surrogate with no high half before it takes only
    // itself off.
    text.chop(n >= 2 && text.at(n - 1).isLowSurrogate() && text.at(n - 2).isHighSurrogate() ? 2 : 1);
}

} // namespace

SmsTextCount CountSmsText(SmsStoreAccess& store, const QString& text)
{
    const SmsTextMeasure measure = store.MeasureText(text.toStdString());
    const SmsLimits limits = store.Limits(TBL_sms::ModemStorage, measure.gsm ? SmsAlphabet::Gsm7 : SmsAlphabet::Ucs2);
    const int single = limits.singleLimit;
    const int part = limits.partLength;
    SmsTextCount count;
    count.gsm = measure.gsm;
    count.length = measure.length;
    count.maximum = kMaxParts * part;
    // Up to the single-message limit the text is one part with single - length left; above it the
    // parts round up over the part length. E.g. single 160 and part 153: length 160 gives 1 part
    // and 0 left, and length 161 gives 2 parts and 2*153 - 161 = 145 left. A zero part length also
    // gives one part.
    count.parts = count.length <= single || part <= 0 ? 1 : (count.length + part - 1) / part;
    count.leftInPart = count.length <= single ? single - count.length : count.parts * part - count.length;
    return count;
}

QString CounterText(const SmsTextCount& count)
{
    if (count.length == 0)
        return {};
    return GetString(2061_msg) + QStringLiteral("%1/%2").arg(count.length).arg(count.parts) + QStringLiteral("   ")
           + GetString(2077_msg).arg(count.leftInPart).arg(count.parts);
}

QString FitText(SmsStoreAccess& store, const QString& text)
{
    // The text's alphabet is not known before the cut, so the first cut uses the larger of two
    // maximums, measured on one Latin letter and one CJK character, which the store may count in
    // different alphabets.
    const int widest = std::max(CountSmsText(store, QStringLiteral("a")).maximum,
                                CountSmsText(store, QString(QChar(0x4E2D))).maximum);
    // Without the card's limits nothing is cut.
    if (widest <= 0)
        return text;
    QString fitted = text.left(widest);
    // If left() cut between the halves of a surrogate pair, the lone high half is dropped; the
    // size check skips this when nothing was cut.
    if (fitted.size() < text.size() && !fitted.isEmpty() && fitted.back().isHighSurrogate())
        fitted.chop(1);
    // Then units come off the end until the text's own count fits, since the store's length need
    // not equal the UTF-16 size and a shorter text may measure in another alphabet.
    for (SmsTextCount count = CountSmsText(store, fitted); count.length > count.maximum && !fitted.isEmpty();
         count = CountSmsText(store, fitted))
        ChopLast(fitted);
    return fitted;
}

KeyGuard GuardKey(const SmsTextCount& count, const KeyPress& press)
{
    const bool enter = press.key == Qt::Key_Return || press.key == Qt::Key_Enter;
    if (count.maximum <= 0)
        return KeyGuard::Pass;
    // Only Enter is caught one short of full; any other key there passes and fills the text.
    if (count.maximum == count.length + 1 && enter)
        return KeyGuard::Swallow;
    // A selection passes because the key replaces the selected text; a key that only moves the
    // caret passes too.
    if (count.maximum != count.length || press.hasSelection || !press.addsText)
        return KeyGuard::Pass;
    if (press.key == Qt::Key_Backspace)
        return KeyGuard::Pass;
    // The Ctrl shortcuts Z, C, V and X pass even when the text is full; any other text key at
    // exactly full is swallowed with a warning.
    if (press.control && (press.key == Qt::Key_Z || press.key == Qt::Key_C || press.key == Qt::Key_V || press.key == Qt::Key_X))
        return KeyGuard::Pass;
    return KeyGuard::SwallowAndWarn;
}

// Each round cuts at whichever separator comes first, so mixed separators work: "a;b；;c" gives a,
// b and c, and the empty entry between the two separators is dropped. Only the whole field is
// trimmed, never a single entry.
RecipientCut CutRecipients(const QString& field, std::vector<std::string>& out)
{
    out.clear();
    QString rest = field.trimmed();
    while (true) {
        const qsizetype narrow = rest.indexOf(QLatin1Char(';'));
        const qsizetype wide = rest.indexOf(kFullWidthSemicolon);
        if (narrow < 0 && wide < 0)
            break;
        const qsizetype at = wide < 0 || (narrow >= 0 && narrow < wide) ? narrow : wide;
        const QString entry = rest.left(at);
        rest.remove(0, at + 1);
        if (entry.isEmpty())
            continue;
        // The limit is checked before pushing, so on TooMany out holds exactly MaxRecipients
        // entries and the rest of the field is not read.
        if (out.size() == TBL_sms::MaxRecipients)
            return RecipientCut::TooMany;
        out.push_back(entry.toStdString());
    }
    // The text after the last separator is the final entry; a trailing separator leaves it empty,
    // and then nothing more is added.
    if (rest.isEmpty())
        return RecipientCut::Ok;
    if (out.size() == TBL_sms::MaxRecipients)
        return RecipientCut::TooMany;
    out.push_back(rest.toStdString());
    return RecipientCut::Ok;
}

bool IsValidNumber(const std::string& entry)
{
    // The single entry goes through the engine's check for recipient lists as a list of one.
    return TBL_sms::ValidateRecipients({entry}) == TBL_sms::Ok;
}
