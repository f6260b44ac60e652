#pragma once

// devctl.h names the engine's own message numbers as macros, so it comes after MessageIds.h.
#include "platform/MessageIds.h"
#include "devengine/devctl.h"

#include "engine/bridge/Payload.h"
#include "engine/card/CardRecords.h"
#include "engine/sms/SmsNoticeRecords.h"

#include <QCoreApplication>
#include <QThread>

#include <cstring>
#include <string>
#include <vector>

// A window on the UI thread that keeps every message it receives. It adopts (and so frees)
// the heap payload of each bridge message and keeps its content as text.
class RecordingWindow final : public MessageTarget {
public:
    struct Received {
        UINT msg;
        WPARAM wParam;
        bool onUiThread;
        std::string payload;
    };

    std::vector<Received> received;
    LRESULT answer = 0;

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        const bool onUiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        received.push_back({msg, wParam, onUiThread, payloadText(msg, wParam, lParam)});
        return answer;
    }

    // Runs the messages posted so far.
    static void deliverPosted() { QCoreApplication::sendPostedEvents(); }

private:
    // A field's text up to its terminator; "<unterminated>" when the field has none.
    template <std::size_t N>
    static std::string field(const char (&text)[N])
    {
        const std::size_t length = ::strnlen(text, N);
        return length < N ? std::string(text, length) : "<unterminated>";
    }

    static std::string payloadText(UINT msg, WPARAM wParam, LPARAM lParam)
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
        case WM_SMS_ARRIVE_CLASS0: {
            const auto flash = AdoptPayload<FlashSmsRecord>(wParam);
            return field(flash->number) + "|" + field(flash->text);
        }
        default:
            return {};
        }
    }
};
