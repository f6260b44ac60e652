#pragma once

#include <cstdint>

// A delivery report as posted with WM_SMS_SEND_REPORT. Zero-filled; texts zero-terminated.
struct SmsReportRecord {
    static constexpr int MaxNumberBytes = 32;
    static constexpr int MaxTimeBytes = 23;

    std::uint8_t status;
    char number[36];
    char time[24];
};

// A class-0 (flash) message as posted with WM_SMS_ARRIVE_CLASS0; it is shown, never stored.
struct FlashSmsRecord {
    static constexpr int MaxNumberBytes = 32;
    static constexpr int MaxTextBytes = 160;

    char number[36];
    char text[164];
};
