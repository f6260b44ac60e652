#include "engine/bridge/Bl_facade.h"

#include "engine/TBL_base.h"
#include "engine/fieldsize/FieldLimits.h"
#include "engine/fieldsize/TBLSet.h"
#include "engine/ussd/TBL_Ussd.h"

void GetFieldLimits(TBL_base* base, std::uint8_t storage, std::uint8_t encoding,
                    FieldLimits** out)
{
    base->m_set->GetFieldLimits(storage, encoding, out);
}

int RefreshFieldSizes(TBL_base* base)
{
    return base->m_set->RefreshFieldSizes();
}

int SendUssd(TBL_base* base, const char* text, int length)
{
    return base->m_ussd->SendUssd(text, length);
}

int CancelUssd(TBL_base* base)
{
    return base->m_ussd->CancelUssd();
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
