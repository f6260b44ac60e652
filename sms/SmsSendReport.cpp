/*
 * Turns a delivery report record into three lines: the outcome, the number and the time.
 */
#include "sms/SmsSendReport.h"

#include "engine/sms/SmsNoticeRecords.h"
#include "ui_common/TResStringManager.h"

#include <cstring>

namespace {

QString Bounded(const char* text, std::size_t size)
{
    // The record's fields need not end in a null. strnlen stops at the field size, so a full field
    // is read to its end and no further.
    return QString::fromUtf8(text, static_cast<qsizetype>(strnlen(text, size)));
}

} // namespace

QString SendReportText(const SmsReportRecord& report)
{
    // Status 0 picks one outcome text, and every other status picks the other.
    const QString outcome = GetString(report.status == 0 ? 2054_msg : 2055_msg);
    return outcome + QLatin1Char('\n') + Bounded(report.number, sizeof report.number) + QLatin1Char('\n')
           + Bounded(report.time, sizeof report.time);
}
