/*
 * Adapts the engine's call-record table to the CallRecordStore interface and turns call records
 * into display texts and button states. The store is one function-local instance. Each of its
 * operations reads the global base pointer when called: with no base, List gives an empty vector,
 * Count gives -1 and the others return BL_ERR_NO_BASE.
 */
#include "voice/CallRecordRules.h"

#include "engine/TBL_base.h"
#include "engine/bridge/Bl_facade.h"
#include "engine/bridge/Bl_startup.h"
#include "ui_common/MsgId.h"
#include "ui_common/TResStringManager.h"

namespace {

class EngineCallRecordStore final : public CallRecordStore {
public:
    std::vector<CallEntry> List(CallEntry::List type) override
    {
        std::vector<CallEntry> entries;
        TBL_base* base = g_blBase;
        if (!base)
            return entries;
        CallEntry entry;
        // The loop goes on while the low 16 bits of the status are zero; one entry object is
        // filled at each step and copied into the vector.
        for (int status = FirstCallEntry(base, type, &entry); (status & 0xffff) == 0;
             status = NextCallEntry(base, &entry))
            entries.push_back(entry);
        return entries;
    }
    int Save(const CallEntry& entry) override
    {
        TBL_base* base = g_blBase;
        return base ? SaveCallEntry(base, &entry) : BL_ERR_NO_BASE;
    }
    int Delete(std::int32_t entryIndex) override
    {
        TBL_base* base = g_blBase;
        return base ? DeleteCallEntry(base, entryIndex) : BL_ERR_NO_BASE;
    }
    int Clear(CallEntry::List type) override
    {
        TBL_base* base = g_blBase;
        return base ? ClearCallEntries(base, type) : BL_ERR_NO_BASE;
    }
    int Count(CallEntry::List type) override
    {
        TBL_base* base = g_blBase;
        return base ? CallEntryCount(base, type) : -1;
    }
};

QString Two(int value)
{
    // Pads with zeros to two digits, so 7 becomes "07"; values of 100 or more keep all their
    // digits.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

CallRecordStore& RealCallRecordStore()
{
    // Built on first use and shared by every caller.
    static EngineCallRecordStore store;
    return store;
}

namespace callrecords {

CallEntry EntryForCall(CallEntry::List type, const QDateTime& start, const QDateTime& now, const std::string& number)
{
    CallEntry entry;
    entry.listType = type;
    entry.number = number.substr(0, 32);
    // A start later than now gives a duration of 0 rather than a negative one.
    entry.durationSeconds = static_cast<std::int32_t>(std::max<qint64>(0, start.secsTo(now)));
    const QDate date = start.date();
    const QTime time = start.time();
    entry.year = static_cast<std::uint16_t>(date.year());
    entry.month = static_cast<std::uint16_t>(date.month());
    entry.day = static_cast<std::uint16_t>(date.day());
    entry.hour = static_cast<std::uint16_t>(time.hour());
    entry.minute = static_cast<std::uint16_t>(time.minute());
    entry.second = static_cast<std::uint16_t>(time.second());
    return entry;
}

QString DateText(const CallEntry& e)
{
    return QStringLiteral("%1-%2-%3  %4:%5:%6")
        .arg(e.year, 4, 10, QLatin1Char('0'))
        .arg(Two(e.month), Two(e.day), Two(e.hour), Two(e.minute), Two(e.second));
}

QString DurationText(std::int32_t seconds)
{
    const int s = std::max(0, seconds);
    // For example, 3725 seconds gives 1 hour, 125 % 60 = 5 seconds after 2 minutes, so "01:02:05";
    // 100 hours or more print more than two hour digits.
    return Two(s / 3600) + QLatin1Char(':') + Two(s % 3600 / 60) + QLatin1Char(':') + Two(s % 60);
}

QString NameText(const QString& contactName, const QString& number)
{
    if (!contactName.isEmpty())
        return contactName;
    // A contact name wins; with no name and no number, a fixed message text is shown; a number
    // without a name gives an empty text.
    return number.isEmpty() ? GetString(5015_msg) : QString();
}

QString CounterText(CallEntry::List type, int count)
{
    const MsgId word = type == CallEntry::Missed ? 7018_msg : type == CallEntry::Received ? 7017_msg : 7016_msg;
    // The count is always shown against a fixed 50.
    return QString::number(count) + QStringLiteral("/") + QStringLiteral("50") + QStringLiteral(" ") + GetString(word);
}

QString ListTitle(CallEntry::List type)
{
    return GetString(type == CallEntry::Missed ? 7013_msg : type == CallEntry::Received ? 7014_msg : 7015_msg);
}

Buttons ButtonsFor(int rows, int selected)
{
    Buttons b;
    // No rows: every button stays off.
    if (rows == 0)
        return b;
    b.clear = true;
    if (selected == 1) {
        b.callBack = b.newMessage = b.saveNumber = b.remove = true;
    } else if (selected > 1) {
        b.newMessage = b.remove = true;
    }
    return b;
}

QString Recipients(const std::vector<QString>& numbers)
{
    QString text;
    for (const QString& number : numbers)
        text += number + QLatin1Char(';');
    // Drops the trailing separator, so three numbers give "a;b;c".
    if (!text.isEmpty())
        text.chop(1);
    return text;
}

} // namespace callrecords
