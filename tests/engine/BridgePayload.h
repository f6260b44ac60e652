#pragma once

#include "MessageRecorder.h"

// devctl.h names the engine's own message numbers as macros, so it comes after MessageIds.h.
#include "platform/MessageIds.h"
#include "devengine/devctl.h"

#include "engine/bridge/Payload.h"
#include "engine/card/CardRecords.h"
#include "engine/sms/SmsNoticeRecords.h"
#include "engine/sms/SmsRecord.h"

#include <cstring>
#include <string>
#include <vector>

// The content of the heap copy a bridge message carries, as text; adopting it frees it.
struct BridgePayload {
    // A field's text up to its terminator; "<unterminated>" when the field has none.
    template <std::size_t N>
    static std::string field(const char (&text)[N])
    {
        const std::size_t length = ::strnlen(text, N);
        return length < N ? std::string(text, length) : "<unterminated>";
    }

    static std::string text(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        switch (msg) {
        case WM_ZPAS_NOTIFY:
        case WM_CALL_COMING:
            return *AdoptPayload<std::string>(lParam);
        case WM_ZDON_NOTIFY:
            return AdoptPayload<RegistrationNotice>(lParam)->operatorName.toStdString();
        case WM_SMS_SEND_REPORT: {
            const auto report = AdoptPayload<SmsReportRecord>(wParam);
            return std::to_string(report->status) + "|" + field(report->number) + "|" +
                   field(report->time);
        }
        case WM_SMS_ARRIVE_NEW: {
            const auto sms = AdoptPayload<SmsRecord>(wParam);
            int used = 0;
            for (const SmsPartSlot& slot : sms->parts)
                used += slot.inUse ? 1 : 0;
            return "number=" + field(sms->number) + " text=" + field(sms->text) +
                   " parts=" + std::to_string(sms->totalParts) + " used=" + std::to_string(used);
        }
        case WM_SMS_ARRIVE_CLASS0: {
            const auto flash = AdoptPayload<FlashSmsRecord>(wParam);
            return field(flash->number) + "|" + field(flash->text);
        }
        default:
            return {};
        }
    }
};

// A recorder of the bridge's messages that reads their payloads.
inline void ReadBridgePayloads(MessageRecorder& recorder)
{
    recorder.readPayload = &BridgePayload::text;
}
