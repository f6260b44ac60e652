#pragma once

#include <QString>

struct SmsReportRecord;

// The text of a delivery report: delivered or not, then the recipient's number and the time.
QString SendReportText(const SmsReportRecord& report);
