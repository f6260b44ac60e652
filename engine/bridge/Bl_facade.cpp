#include "engine/bridge/Bl_facade.h"

#include "engine/TBL_base.h"
#include "engine/fieldsize/FieldLimits.h"
#include "engine/fieldsize/TBLSet.h"

void GetFieldLimits(TBL_base* base, std::uint8_t storage, std::uint8_t encoding,
                    FieldLimits** out)
{
    base->m_set->GetFieldLimits(storage, encoding, out);
}

int RefreshFieldSizes(TBL_base* base)
{
    return base->m_set->RefreshFieldSizes();
}
