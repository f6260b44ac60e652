#include "engine/callrecords/TBL_Cr.h"

#include <algorithm>
#include <cstring>

namespace {

// This program writes at most 32 characters of a number.
constexpr std::size_t kNumberChars = 32;

CallEntry EntryOf(const MEC_CallEntryRecord& record)
{
    CallEntry entry;
    entry.entryIndex = record.entryIndex;
    entry.number.assign(record.number, strnlen(record.number, sizeof record.number));
    entry.durationSeconds = record.duration;
    entry.listType = record.listType;
    entry.year = record.year;
    entry.month = record.month;
    entry.day = record.day;
    entry.hour = record.hour;
    entry.minute = record.minute;
    entry.second = record.second;
    return entry;
}

MEC_CallEntryRecord RecordOf(const CallEntry& entry)
{
    MEC_CallEntryRecord record{};
    record.entryIndex = entry.entryIndex;
    std::memcpy(record.number, entry.number.data(), std::min(entry.number.size(), kNumberChars));
    record.duration = entry.durationSeconds;
    record.listType = entry.listType;
    record.year = entry.year;
    record.month = entry.month;
    record.day = entry.day;
    record.hour = entry.hour;
    record.minute = entry.minute;
    record.second = entry.second;
    record.location = TBL_Cr::kPcLocation;
    return record;
}

} // namespace

int TBL_Cr::FirstCallEntry(std::uint8_t listType, CallEntry& entry)
{
    m_walk = MEC_CallEntryRecord{};
    m_walk.listType = listType;
    m_walk.location = kPcLocation;
    const int status = MEC_GetFirstCallEntry(listType, &m_walk);
    if ((status & 0xffff) == 0)
        entry = EntryOf(m_walk);
    return status;
}

int TBL_Cr::NextCallEntry(CallEntry& entry)
{
    const int status = MEC_GetNextCallEntry(&m_walk);
    if ((status & 0xffff) == 0)
        entry = EntryOf(m_walk);
    return status;
}

int TBL_Cr::SaveCallEntry(const CallEntry& entry)
{
    MEC_CallEntryRecord record = RecordOf(entry);
    return MEC_SaveCallEntry(&record);
}

int TBL_Cr::DeleteCallEntry(std::int32_t entryIndex)
{
    return MEC_DeleteCallEntry(entryIndex, kPcLocation);
}

int TBL_Cr::ClearCallEntries(std::uint8_t listType)
{
    return MEC_ClearCallEntries(listType, kPcLocation);
}

int TBL_Cr::CallEntryCount(std::uint8_t listType)
{
    return MEC_GetCallEntryCount(listType, kPcLocation);
}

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
