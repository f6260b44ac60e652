#pragma once

#include "engine/phonebook/ContactRecord.h"
#include "engine/sms/SmsRecord.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QByteArray;
struct CallEntry;
struct FieldLimits;
struct StkMenu;
struct StkRecord;
struct UssdAnswer;
struct UssdReply;
enum class UssdState : std::uint8_t;
enum class StkBack;
enum class StkInputMode;
enum class StkMenuLevel;
class TBL_base;

// The flat functions through which windows reach the stores of TBL_base; each forwards to
// the member's operation of the same name and returns its result unchanged.

// Field limits (TBLSet).
void GetFieldLimits(TBL_base* base, std::uint8_t storage, std::uint8_t encoding,
                    FieldLimits** out);
int RefreshFieldSizes(TBL_base* base);

// USSD (TBL_Ussd).
void SendUssd(TBL_base* base, const QByteArray& text, std::function<void(int result)> done);
bool IsSendingUssd(TBL_base* base);
void CancelUssd(TBL_base* base);
void ResetUssd(TBL_base* base, bool deviceReady);
UssdAnswer TakeUssdAnswer(TBL_base* base, const UssdReply& record);
UssdState GetUssdState(TBL_base* base);
void SetUssdSessionBlocks(TBL_base* base, bool blocks);

// SIM toolkit (TBL_Stk): the engine calls, which may run on any thread, then the menus.
int StkRequestMainMenu(TBL_base* base);
int StkMenuBack(TBL_base* base, StkBack how);
int StkSelectMainItem(TBL_base* base, int itemId);
int StkSelectSubItem(TBL_base* base, int itemId);
int StkInputText(TBL_base* base, StkInputMode mode, const std::string& text);
int StkConfirmDisplayText(TBL_base* base);
StkMenu TakeStkMainMenu(TBL_base* base, const StkRecord& record);
StkMenu TakeStkSubMenu(TBL_base* base, const StkRecord& record);
void ForgetStkMenus(TBL_base* base);
StkMenuLevel GetStkMenuLevel(TBL_base* base);
StkMenu CurrentStkMenu(TBL_base* base);
std::optional<int> StkItemId(TBL_base* base, int row);

// SMS (TBL_sms).
// The card's message service set up for use, before its memories are read.
int InitSmsSet();
int LoadStorage(TBL_base* base, std::uint8_t storage);
int CountMessages(TBL_base* base, int what, std::uint8_t storage);
int FirstMessage(TBL_base* base, SmsRecord* record);
int NextMessage(TBL_base* base, SmsRecord* record);
int SendText(TBL_base* base, const std::string& text, const std::string& recipients,
             std::uint8_t storage, int* sentCount);
int StoreMessage(TBL_base* base, const SmsRecord* record, const std::string& recipients);
int RemoveMessage(TBL_base* base, const SmsRecord* record);
int MarkRead(TBL_base* base, const SmsRecord* record, int read);
int CheckCapacity(TBL_base* base, std::uint8_t storage, int count);
SmsTextMeasure MeasureText(TBL_base* base, const std::string& text);

// Call entries (TBL_Cr): the call records' three lists in the PC store.
int FirstCallEntry(TBL_base* base, std::uint8_t listType, CallEntry* entry);
int NextCallEntry(TBL_base* base, CallEntry* entry);
int SaveCallEntry(TBL_base* base, const CallEntry* entry);
int DeleteCallEntry(TBL_base* base, std::int32_t entryIndex);
int ClearCallEntries(TBL_base* base, std::uint8_t listType);
// A count, not a status: -1 when the list cannot be read.
int CallEntryCount(TBL_base* base, std::uint8_t listType);

// Phonebook (TBL_pb).
int LoadContacts(TBL_base* base, std::uint8_t storage);
std::uint32_t ContactCount(TBL_base* base, std::uint8_t storage);
int FirstContact(TBL_base* base, ContactRecord* record, std::uint8_t storage);
int NextContact(TBL_base* base, ContactRecord* record, std::uint8_t storage);
const ContactRecord* FirstContactRef(TBL_base* base, std::uint8_t storage);
const ContactRecord* NextContactRef(TBL_base* base, std::uint8_t storage);
std::vector<ContactRecord> ContactsOf(TBL_base* base, std::uint8_t storage);
int AddContact(TBL_base* base, ContactRecord* record);
int CopyContactTo(TBL_base* base, const ContactRecord* record, std::uint8_t storage, std::uint32_t groupId,
                  ContactRecord* out);
int UpdateContact(TBL_base* base, ContactRecord* record);
int RemoveContact(TBL_base* base, const ContactRecord* record);
std::vector<GroupRecord> GetGroups(TBL_base* base, std::uint8_t storage);
int GroupName(TBL_base* base, std::uint32_t groupId, GroupRecord* record);
int AddGroup(TBL_base* base, GroupRecord* record);
// 4001 when no TBL_base exists.
int UpdateGroup(TBL_base* base, const GroupRecord* record);
int RemoveGroup(TBL_base* base, std::uint32_t groupId, std::uint8_t storage);
int RemoveGroupContacts(TBL_base* base, std::uint32_t groupId, std::uint8_t storage);
int GetNumberCharacters(TBL_base* base, std::string* out);

// Contact look-up by number (TBL_pb).
int FindByNumber(TBL_base* base, std::string_view number, ContactRecord* record);
