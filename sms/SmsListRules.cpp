/*
 * Turns the store's messages into the list's rows and texts. It loads and filters a view, converts
 * time stamps between the store's yyyy-mm-dd form and the list's dd-mm-yyyy form, sorts rows,
 * gives column and export texts and the enabled buttons, and gathers a conversation. LoadRows is
 * where data comes in: each record is copied, its stamp rewritten to the list's form, and a
 * year-first sort key made from it, which SortByTime compares as plain strings. Conversation reads
 * every storage through LoadRows and matches numbers by NumberKey.
 */
#include "sms/SmsListRules.h"

#include "engine/FieldText.h"
#include "sms/SmsStoreAccess.h"
#include "ui_common/TResStringManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

struct TimeFields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The format takes the three date fields in the caller's order and the time fields last, so one
// helper serves both directions; 40 bytes hold the 19-character result.
std::string Format(const char* format, int a, int b, int c, const TimeFields& t)
{
    char text[40];
    std::snprintf(text, sizeof text, format, a, b, c, t.hour, t.minute, t.second);
    return text;
}

// sscanf needs a NUL-terminated string, so the view is copied first; a text counts as parsed only
// when all six fields were read.
bool Parse(std::string_view text, const char* format, int& a, int& b, int& c, TimeFields& t)
{
    const std::string copy(text);
    return std::sscanf(copy.c_str(), format, &a, &b, &c, &t.hour, &t.minute, &t.second) == 6;
}

// What tells whether two numbers are one: their last nine digits, so that "+49 170 1234567"
// and "01701234567" meet; a sender named without digits ("Operator") by its name.
std::string NumberKey(std::string_view number)
{
    std::string digits;
    for (char c : number) {
        if (c >= '0' && c <= '9')
            digits.push_back(c);
    }
    // A number without digits keeps its whole text as key, so such senders match only by the exact
    // name; an empty number gives an empty key.
    if (digits.empty())
        return std::string(number);
    // E.g. "+49 170 1234567" gives the digits 491701234567 and the key 701234567, the same key as
    // "01701234567"; up to nine digits the digits are the key.
    return digits.size() > 9 ? digits.substr(digits.size() - 9) : digits;
}

} // namespace

std::string DisplayTime(std::string_view stored)
{
    TimeFields t;
    // %2d also reads a single digit and the output pads with zeros, so a stamp with one-digit
    // fields comes out at full width.
    if (!Parse(stored, "%4d-%2d-%2d %2d:%2d:%2d", t.year, t.month, t.day, t))
        return {};
    return Format("%02d-%02d-%4d %02d:%02d:%02d", t.day, t.month, t.year, t);
}

std::string StoredTime(std::string_view display)
{
    TimeFields t;
    if (!Parse(display, "%2d-%2d-%4d %2d:%2d:%2d", t.day, t.month, t.year, t))
        return {};
    return Format("%4d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t);
}

std::string TimeSortKey(std::string_view display)
{
    // Fixed positions of the padded list form are read (day at 0, month at 3, year at 6, time at
    // 11), so anything shorter than 19 characters is its own key; an empty stamp sorts before
    // every full one.
    if (display.size() < 19)
        return std::string(display);
    std::string key;
    key.reserve(19);
    key.append(display.substr(6, 4)).append(1, '-');
    key.append(display.substr(3, 2)).append(1, '-');
    key.append(display.substr(0, 2)).append(1, ' ');
    key.append(display.substr(11, 8));
    return key;
}

bool MatchesSearch(const SmsRecord& record, const QString& search)
{
    if (search.isEmpty())
        return true;
    return FieldText(record.number).contains(search, Qt::CaseInsensitive)
           || FieldText(record.name).contains(search, Qt::CaseInsensitive)
           || FieldText(record.text).contains(search, Qt::CaseInsensitive);
}

std::vector<SmsRow> LoadRows(SmsStoreAccess& store, SmsView view, const QString& search)
{
    std::vector<SmsRow> rows;
    // The search is trimmed once here, so a search of blanks only matches every message.
    const QString needle = search.trimmed();
    store.ForEachMessage(Code(view.box), Code(view.storage), [&](const SmsRecord& found) {
        if (!MatchesSearch(found, needle))
            return;
        auto copy = std::make_shared<SmsRecord>(found);
        const std::string shown = DisplayTime(std::string_view(copy->timeStamp, strnlen(copy->timeStamp, sizeof copy->timeStamp)));
        // The stamp field is zeroed and then filled with at most 19 characters of the list's form;
        // an unreadable stamp leaves it empty.
        std::memset(copy->timeStamp, 0, sizeof copy->timeStamp);
        shown.copy(copy->timeStamp, std::min(shown.size(), std::size_t{19}));
        // The key is made from the rewritten text, so rows sort in the order of the store's
        // year-first stamps.
        rows.push_back({std::move(copy), TimeSortKey(shown)});
    });
    return rows;
}

void SortByTime(std::vector<SmsRow>& rows, bool descending)
{
    // stable_sort keeps the store's order among equal keys in both directions, because descending
    // swaps the operands instead of reversing the result.
    std::stable_sort(rows.begin(), rows.end(), [descending](const SmsRow& a, const SmsRow& b) {
        return descending ? b.sortKey < a.sortKey : a.sortKey < b.sortKey;
    });
}

QString ColumnText(const SmsRecord& record, SmsColumn column)
{
    switch (column) {
    case SmsColumn::Number:
        return FieldText(record.number);
    case SmsColumn::Name:
        return FieldText(record.name);
    case SmsColumn::Time:
        return FieldText(record.timeStamp);
    case SmsColumn::Status:
        // Only stat 2 shows a status text; every other value leaves the column blank.
        return record.stat == 2 ? GetString(4013_msg) : QString();
    case SmsColumn::Parts: {
        const int used = UsedParts(record);
        // Shows "used/total", e.g. "2/3"; when UsedParts gives 0 the column is empty.
        return used > 0 ? QStringLiteral("%1/%2").arg(used).arg(record.totalParts) : QString();
    }
    case SmsColumn::Count:
        break;
    }
    return {};
}

SmsListButtons ListButtons(DeviceState state, SmsView view, int selectedRows)
{
    const SmsBox box = view.box;
    SmsListButtons buttons;
    // Zero selected rows counts as single, so open and save-number stay enabled with nothing
    // selected.
    const bool single = selectedRows <= 1;
    buttons.open = single;
    buttons.saveNumber = single;
    // Outside Ready the storage selector, reply, forward and transfer all stay off.
    if (state == DeviceState::Ready) {
        buttons.storageSelector = true;
        buttons.reply = box == SmsBox::Inbox;
        buttons.forward = box == SmsBox::Inbox || box == SmsBox::Outbox;
        // Transfer follows forward, so it is on only for the inbox and the outbox, and never in
        // the modem storage.
        buttons.transfer = buttons.forward && view.storage != SmsStorage::Modem;
    }
    // Only reply and forward are cut back to a single row; transfer stays on for several rows, so
    // a run can move many at once.
    buttons.reply = buttons.reply && single;
    buttons.forward = buttons.forward && single;
    return buttons;
}

QString BoxCaption(SmsBox box)
{
    switch (box) {
    case SmsBox::Inbox:
        return GetString(2001_msg);
    case SmsBox::Outbox:
        return GetString(2002_msg);
    case SmsBox::Drafts:
        return GetString(2003_msg);
    case SmsBox::All:
    case SmsBox::Other:
        break;
    }
    return {};
}

QString ExportLine(const SmsRecord& record)
{
    QString text = FieldText(record.text);
    // "\r\n" is replaced before the single characters, so such a line break becomes one blank, not
    // two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // record.box is cast straight to SmsBox; a box without a caption (All, Other or an unlisted
    // code) leaves the first column empty.
    const QString box = BoxCaption(static_cast<SmsBox>(record.box));
    return QStringList{box, FieldText(record.number), FieldText(record.name), FieldText(record.timeStamp), text}.join(
        QLatin1Char('\t'));
}

std::vector<SmsRow> Conversation(SmsStoreAccess& store, const std::string& number)
{
    const std::string key = NumberKey(number);
    std::vector<SmsRow> rows;
    // A record with an empty number also gives an empty key, so an empty key starts no search at
    // all.
    if (key.empty())
        return rows;
    // Each storage is read with the All box, and rows in box Other are left out.
    for (SmsStorage storage : {SmsStorage::Pc, SmsStorage::Sim, SmsStorage::Modem}) {
        for (SmsRow& row : LoadRows(store, {SmsBox::All, storage})) {
            const SmsRecord& r = *row.record;
            if (r.box != Code(SmsBox::Other) && NumberKey(std::string_view(r.number, strnlen(r.number, sizeof r.number))) == key)
                rows.push_back(std::move(row));
        }
    }
    // Sorting oldest first after all three storages are joined mixes messages of different
    // storages by time.
    SortByTime(rows, false);
    return rows;
}
