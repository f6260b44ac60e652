#pragma once

#include "engine/AppStates.h"
#include "engine/sms/SmsRecord.h"
#include "sms/SmsView.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SmsStoreAccess;

// One row of the SMS list: a copy of the message with its time stamp in the list's form
// "dd-mm-yyyy hh:mm:ss", and the key the list sorts by.
struct SmsRow {
    std::shared_ptr<const SmsRecord> record;
    std::string sortKey;
};

// "yyyy-mm-dd  hh:mm:ss" (as the store keeps it) into "dd-mm-yyyy hh:mm:ss"; empty for an
// empty or unreadable time stamp.
std::string DisplayTime(std::string_view stored);
// The list's form back into "yyyy-mm-dd hh:mm:ss"; empty for an empty or unreadable one.
std::string StoredTime(std::string_view display);
// "yyyy-mm-dd hh:mm:ss" from the list's form, so that rows sort by year, month, day, time.
std::string TimeSortKey(std::string_view display);

// The rows of view in the store's order, each copy with its time stamp in the list's form;
// with a search text only the messages whose number, name or text holds it (case ignored).
std::vector<SmsRow> LoadRows(SmsStoreAccess& store, SmsView view, const QString& search = {});
// Sorts rows by time, newest first when descending; equal times keep their order.
void SortByTime(std::vector<SmsRow>& rows, bool descending);
bool MatchesSearch(const SmsRecord& record, const QString& search);

// The list's columns and their texts for one message.
enum class SmsColumn { Number, Name, Time, Status, Parts, Count };
QString ColumnText(const SmsRecord& record, SmsColumn column);

// Which of the list's controls are enabled.
struct SmsListButtons {
    bool storageSelector = false;
    bool open = false;
    bool reply = false;
    bool forward = false;
    bool transfer = false;
    bool saveNumber = false;
};
// Messages move between the PC and the SIM only: none from the modem's memory.
SmsListButtons ListButtons(DeviceState state, SmsView view, int selectedRows);

// The message box that names a box's messages in the list's caption (none for every box).
QString BoxCaption(SmsBox box);

// One line of an export: box, number, name, time and text separated by tabs, line breaks of
// the text written as blanks.
QString ExportLine(const SmsRecord& record);

// Every message to and from number in every storage, oldest first: a conversation.
std::vector<SmsRow> Conversation(SmsStoreAccess& store, const std::string& number);
