#include "engine/callrecords/TBL_Cr.h"

int TBL_Cr::SaveEntry(MEC_CallEntryRecord& entry)
{
    return MEC_SaveCallEntry(&entry);
}

void TBL_Cr::ForEachEntry(std::uint8_t listType, const std::function<void(const MEC_CallEntryRecord&)>& visit)
{
    MEC_CallEntryRecord entry{};
    for (int status = MEC_GetFirstCallEntry(listType, &entry); (status & 0xffff) == 0;
         status = MEC_GetNextCallEntry(&entry))
        visit(entry);
}

int TBL_Cr::DeleteEntry(std::int32_t entryIndex)
{
    return MEC_DeleteCallEntry(entryIndex, kPcLocation);
}

int TBL_Cr::EntryCount(std::uint8_t listType)
{
    return MEC_GetCallEntryCount(listType, kPcLocation);
}
