#pragma once

#include "engine/sms/SmsRecord.h"

#include <cstdint>
#include <string>

struct FieldLimits;
struct UssdAnswer;
struct UssdReply;
enum class UssdState : std::uint8_t;
class TBL_base;

// The flat functions through which windows reach the stores of TBL_base; each forwards to
// the member's operation of the same name and returns its result unchanged.

// Field limits (TBLSet).
void GetFieldLimits(TBL_base* base, std::uint8_t storage, std::uint8_t encoding,
                    FieldLimits** out);
int RefreshFieldSizes(TBL_base* base);

// USSD (TBL_Ussd).
int SendUssd(TBL_base* base, const char* text, int length);
int CancelUssd(TBL_base* base);
void ResetUssd(TBL_base* base, bool deviceReady);
UssdAnswer TakeUssdAnswer(TBL_base* base, const UssdReply& record);
UssdState GetUssdState(TBL_base* base);
void SetUssdSessionBlocks(TBL_base* base, bool blocks);

// SMS (TBL_sms).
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
