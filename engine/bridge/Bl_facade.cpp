/*
 * Gives the windows free functions over the engine root. Every function but InitSmsSet
 * dereferences base to reach one store member (m_set, m_ussd, m_stk, m_sms, m_cr or m_pb) and
 * calls it, so base must be non-null everywhere except in UpdateGroup. Paired calls such as
 * FirstCallEntry and NextCallEntry reach the same member of the same root, so a walk begun through
 * one continues through the other. Pointer out-parameters pass through untouched, except in the
 * call-entry functions, which turn them into references.
 */
#include "engine/bridge/Bl_facade.h"

#include "engine/TBL_base.h"
#include "engine/callrecords/TBL_Cr.h"
#include "engine/fieldsize/FieldLimits.h"
#include "engine/fieldsize/TBLSet.h"
#include "engine/bridge/Bl_startup.h"
#include "engine/phonebook/TBL_pb.h"
#include "engine/sms/TBL_sms.h"
#include "engine/stk/TBL_Stk.h"
#include "engine/ussd/TBL_Ussd.h"

#include "devengine/devctl.h"

void GetFieldLimits(TBL_base* base, std::uint8_t storage, std::uint8_t encoding,
                    FieldLimits** out)
{
    // Any value the set's GetFieldLimits returns is discarded here, so the caller has only out to
    // go by.
    base->m_set->GetFieldLimits(storage, encoding, out);
}

int RefreshFieldSizes(TBL_base* base)
{
    return base->m_set->RefreshFieldSizes();
}

void SendUssd(TBL_base* base, const QByteArray& text, std::function<void(int result)> done)
{
    // done is moved into the USSD store's SendUssd rather than copied. This function returns
    // nothing, so any outcome reaches the caller only through done.
    base->m_ussd->SendUssd(text, std::move(done));
}

bool IsSendingUssd(TBL_base* base)
{
    return base->m_ussd->IsSending();
}

void CancelUssd(TBL_base* base)
{
    base->m_ussd->CancelUssd();
}

void ResetUssd(TBL_base* base, bool deviceReady)
{
    base->m_ussd->ResetUssd(deviceReady);
}

UssdAnswer TakeUssdAnswer(TBL_base* base, const UssdReply& record)
{
    return base->m_ussd->TakeAnswer(record);
}

UssdState GetUssdState(TBL_base* base)
{
    return base->m_ussd->GetUssdState();
}

void SetUssdSessionBlocks(TBL_base* base, bool blocks)
{
    base->m_ussd->SetSessionBlocks(blocks);
}

int StkRequestMainMenu(TBL_base* base)
{
    return base->m_stk->RequestMainMenu();
}

int StkMenuBack(TBL_base* base, StkBack how)
{
    return base->m_stk->MenuBack(how);
}

int StkSelectMainItem(TBL_base* base, int itemId)
{
    return base->m_stk->SelectMainItem(itemId);
}

int StkSelectSubItem(TBL_base* base, int itemId)
{
    return base->m_stk->SelectSubItem(itemId);
}

int StkInputText(TBL_base* base, StkInputMode mode, const std::string& text)
{
    return base->m_stk->InputText(mode, text);
}

int StkConfirmDisplayText(TBL_base* base)
{
    return base->m_stk->ConfirmDisplayText();
}

StkMenu TakeStkMainMenu(TBL_base* base, const StkRecord& record)
{
    return base->m_stk->TakeMainMenu(record);
}

StkMenu TakeStkSubMenu(TBL_base* base, const StkRecord& record)
{
    return base->m_stk->TakeSubMenu(record);
}

void ForgetStkMenus(TBL_base* base)
{
    base->m_stk->ForgetMenus();
}

StkMenuLevel GetStkMenuLevel(TBL_base* base)
{
    return base->m_stk->Level();
}

StkMenu CurrentStkMenu(TBL_base* base)
{
    return base->m_stk->CurrentMenu();
}

std::optional<int> StkItemId(TBL_base* base, int row)
{
    // row is passed on unchanged and the optional comes straight from the STK store, so callers
    // must check that it holds an id before using it.
    return base->m_stk->ItemId(row);
}

int InitSmsSet()
{
    // No TBL_base is involved here: the engine's own MEC_InitSmsSet is called, so no root is
    // required.
    return MEC_InitSmsSet();
}

int LoadStorage(TBL_base* base, std::uint8_t storage)
{
    return base->m_sms->LoadStorage(storage);
}

int CountMessages(TBL_base* base, int what, std::uint8_t storage)
{
    return base->m_sms->CountMessages(what, storage);
}

int FirstMessage(TBL_base* base, SmsRecord* record)
{
    return base->m_sms->FirstMessage(record);
}

int NextMessage(TBL_base* base, SmsRecord* record)
{
    return base->m_sms->NextMessage(record);
}

int SendText(TBL_base* base, const std::string& text, const std::string& recipients,
             std::uint8_t storage, int* sentCount)
{
    // The int returned is the store's status; the number of messages sent, if reported, arrives
    // through sentCount.
    return base->m_sms->SendText(text, recipients, storage, sentCount);
}

int StoreMessage(TBL_base* base, const SmsRecord* record, const std::string& recipients)
{
    return base->m_sms->StoreMessage(record, recipients);
}

int RemoveMessage(TBL_base* base, const SmsRecord* record)
{
    return base->m_sms->RemoveMessage(record);
}

int MarkRead(TBL_base* base, const SmsRecord* record, int read)
{
    return base->m_sms->MarkRead(record, read);
}

int CheckCapacity(TBL_base* base, std::uint8_t storage, int count)
{
    return base->m_sms->CheckCapacity(storage, count);
}

SmsTextMeasure MeasureText(TBL_base* base, const std::string& text)
{
    return base->m_sms->MeasureText(text);
}

int FirstCallEntry(TBL_base* base, std::uint8_t listType, CallEntry* entry)
{
    // *entry turns the pointer into the reference TBL_Cr takes, so entry must be non-null. TBL_Cr
    // writes it only when the low 16 bits of the status are zero, and leaves it as it was
    // otherwise.
    return base->m_cr->FirstCallEntry(listType, *entry);
}

int NextCallEntry(TBL_base* base, CallEntry* entry)
{
    // This continues the walk that FirstCallEntry began. TBL_Cr keeps one cursor record per root,
    // so interleaving walks of two lists would continue whichever list was started last.
    return base->m_cr->NextCallEntry(*entry);
}

int SaveCallEntry(TBL_base* base, const CallEntry* entry)
{
    // The number is cut to at most 32 characters and the location set to the PC store, whatever
    // the entry held.
    return base->m_cr->SaveCallEntry(*entry);
}

int DeleteCallEntry(TBL_base* base, std::int32_t entryIndex)
{
    return base->m_cr->DeleteCallEntry(entryIndex);
}

int ClearCallEntries(TBL_base* base, std::uint8_t listType)
{
    return base->m_cr->ClearCallEntries(listType);
}

int CallEntryCount(TBL_base* base, std::uint8_t listType)
{
    return base->m_cr->CallEntryCount(listType);
}

int LoadContacts(TBL_base* base, std::uint8_t storage)
{
    return base->m_pb->LoadContacts(storage);
}

std::uint32_t ContactCount(TBL_base* base, std::uint8_t storage)
{
    return base->m_pb->ContactCount(storage);
}

int FirstContact(TBL_base* base, ContactRecord* record, std::uint8_t storage)
{
    return base->m_pb->FirstContact(record, storage);
}

int NextContact(TBL_base* base, ContactRecord* record, std::uint8_t storage)
{
    return base->m_pb->NextContact(record, storage);
}

const ContactRecord* FirstContactRef(TBL_base* base, std::uint8_t storage)
{
    return base->m_pb->FirstContactRef(storage);
}

const ContactRecord* NextContactRef(TBL_base* base, std::uint8_t storage)
{
    return base->m_pb->NextContactRef(storage);
}

std::vector<ContactRecord> ContactsOf(TBL_base* base, std::uint8_t storage)
{
    // The caller receives a vector of its own, which later changes to the store do not alter.
    return base->m_pb->Contacts(storage);
}

int AddContact(TBL_base* base, ContactRecord* record)
{
    return base->m_pb->AddContact(record);
}

int CopyContactTo(TBL_base* base, const ContactRecord* record, std::uint8_t storage, std::uint32_t groupId,
                  ContactRecord* out)
{
    return base->m_pb->CopyContactTo(record, storage, groupId, out);
}

int UpdateContact(TBL_base* base, ContactRecord* record)
{
    return base->m_pb->UpdateContact(record);
}

int RemoveContact(TBL_base* base, const ContactRecord* record)
{
    return base->m_pb->RemoveContact(record);
}

std::vector<GroupRecord> GetGroups(TBL_base* base, std::uint8_t storage)
{
    return base->m_pb->GetGroups(storage);
}

int GroupName(TBL_base* base, std::uint32_t groupId, GroupRecord* record)
{
    return base->m_pb->GroupName(groupId, record);
}

int AddGroup(TBL_base* base, GroupRecord* record)
{
    return base->m_pb->AddGroup(record);
}

int UpdateGroup(TBL_base* base, const GroupRecord* record)
{
    // This is the only forward that tests base: a null root yields BL_ERR_NO_BASE instead of a
    // dereference.
    return base ? base->m_pb->UpdateGroup(record) : BL_ERR_NO_BASE;
}

int RemoveGroup(TBL_base* base, std::uint32_t groupId, std::uint8_t storage)
{
    return base->m_pb->RemoveGroup(groupId, storage);
}

int RemoveGroupContacts(TBL_base* base, std::uint32_t groupId, std::uint8_t storage)
{
    return base->m_pb->RemoveGroupContacts(groupId, storage);
}

int GetNumberCharacters(TBL_base* base, std::string* out)
{
    return base->m_pb->GetNumberCharacters(out);
}

int FindByNumber(TBL_base* base, std::string_view number, ContactRecord* record)
{
    // number is a string_view, so nothing is copied here and no terminator is needed at this
    // level; the phonebook store does the matching.
    return base->m_pb->FindByNumber(number, record);
}
