#pragma once

#include "engine/callrecords/CallEntry.h"

#include <QDateTime>
#include <QString>

#include <vector>

// The call records' store as the window reaches it: the engine's three lists in the PC store.
class CallRecordStore {
public:
    virtual ~CallRecordStore() = default;
    // The entries of a list in saving order; empty when it cannot be read.
    virtual std::vector<CallEntry> List(CallEntry::List type) = 0;
    virtual int Save(const CallEntry& entry) = 0;
    virtual int Delete(std::int32_t entryIndex) = 0;
    virtual int Clear(CallEntry::List type) = 0;
    // A count, -1 when the list cannot be read.
    virtual int Count(CallEntry::List type) = 0;
};

// The engine's store through the business layer.
CallRecordStore& RealCallRecordStore();

// The rules of the call records apart from the window.
namespace callrecords {

// A finished call as it is stored: connected for the seconds from start to now, at start's date.
CallEntry EntryForCall(CallEntry::List type, const QDateTime& start, const QDateTime& now, const std::string& number);
// "2024-03-05  14:07:09".
QString DateText(const CallEntry& entry);
// "01:02:03".
QString DurationText(std::int32_t seconds);
// The name column: the contact's name; without one, empty for a number and "unknown" (5015)
// when there is no number.
QString NameText(const QString& contactName, const QString& number);
// "<count>/50 <list's word>".
QString CounterText(CallEntry::List type, int count);
// The title of a list.
QString ListTitle(CallEntry::List type);

// A click on a column header: that column sorts, in the reverse direction.
struct Sort {
    int column = 3;
    int direction = -1;  // -1 newest first on the date column

    void HeaderClicked(int clicked)
    {
        column = clicked;
        direction = -direction;
    }
    // Rows a and b compared by the sort column's text, letter case ignored: true when a comes first.
    bool Before(const QString& a, const QString& b) const
    {
        return QString::compare(a, b, Qt::CaseInsensitive) * direction < 0;
    }
};

// Which buttons work for the rows and the rows selected.
struct Buttons {
    bool callBack = false;
    bool newMessage = false;
    bool saveNumber = false;
    bool remove = false;
    bool clear = false;
};
Buttons ButtonsFor(int rows, int selected);

// The recipients text of the selected numbers: joined by ";".
QString Recipients(const std::vector<QString>& numbers);

} // namespace callrecords
