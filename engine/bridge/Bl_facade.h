#pragma once

#include <cstdint>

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
