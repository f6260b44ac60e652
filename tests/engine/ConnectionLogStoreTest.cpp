// The connection log in the engine's call-entry store: each figure of a connection in the place
// of the record where the databases written so far keep it, and read back as saved.
#include "EngineHarness.h"

#include "engine/callrecords/TBL_Cr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

double DoubleAt(const MEC_CallEntryRecord& record, std::size_t offset)
{
    double value = 0;
    std::memcpy(&value, reinterpret_cast<const char*>(&record) + offset, sizeof value);
    return value;
}

TEST(ConnectionLogStore, EntryKeepsTheConnectionInTheCallEntryRecord)
{
    EngineHarness harness;
    harness.UseNoCard();
    harness.Start();  // no card: the store answers alone

    ConnectionLogEntry saved;
    saved.start = QDateTime(QDate(2026, 2, 28), QTime(23, 59, 30));
    saved.durationSeconds = 60;
    saved.userName = QString(25, QChar(0x00FC));  // 50 bytes of UTF-8: cut to 19 whole characters
    saved.bytesSent = 123456789;
    saved.bytesReceived = 987654321;
    saved.ipAddress = QStringLiteral("10.64.64.1");
    ASSERT_EQ(TBL_Cr::SaveLogEntry(saved) & 0xffff, 0);

    MEC_CallEntryRecord raw{};
    ASSERT_EQ(MEC_GetFirstCallEntry(TBL_Cr::kConnectionLog, &raw) & 0xffff, 0);
    EXPECT_EQ(raw.reserved0, 126u);
    EXPECT_EQ(raw.listType, 4);
    EXPECT_EQ(raw.location, 2);
    EXPECT_EQ(raw.duration, 60);
    EXPECT_EQ((std::vector<int>{raw.year, raw.month, raw.day, raw.hour, raw.minute, raw.second}),
              (std::vector<int>{2026, 2, 28, 23, 59, 30}));
    EXPECT_EQ(QString::fromUtf8(raw.number), QString(19, QChar(0x00FC)));
    EXPECT_DOUBLE_EQ(DoubleAt(raw, 56), 123456789.0);
    EXPECT_DOUBLE_EQ(DoubleAt(raw, 64), 987654321.0);
    EXPECT_STREQ(reinterpret_cast<const char*>(&raw) + 93, "10.64.64.1");

    std::vector<ConnectionLogEntry> read;
    TBL_Cr::ForEachLogEntry([&read](const ConnectionLogEntry& e) { read.push_back(e); });
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].entryIndex, raw.entryIndex);
    EXPECT_EQ(read[0].start, saved.start);
    EXPECT_EQ(read[0].durationSeconds, 60u);
    EXPECT_EQ(read[0].userName, QString(19, QChar(0x00FC)));
    EXPECT_DOUBLE_EQ(read[0].bytesSent, saved.bytesSent);
    EXPECT_DOUBLE_EQ(read[0].bytesReceived, saved.bytesReceived);
    EXPECT_EQ(read[0].ipAddress, saved.ipAddress);
}

} // namespace
