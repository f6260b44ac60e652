#pragma once

#include "platform/WindowMessages.h"

#include <QCoreApplication>
#include <QThread>

#include <functional>
#include <string>
#include <vector>

// A window that keeps every message it receives: its number, wParam, the thread it ran on and,
// when readPayload is set, the heap copy it carries (adopted, and so freed) as text.
class MessageRecorder : public MessageTarget {
public:
    struct Received {
        UINT msg;
        WPARAM wParam;
        QThread* thread;
        bool onUiThread;
        std::string payload;
    };

    std::vector<Received> received;
    // The answer to each message; zero when unset.
    std::function<LRESULT(WPARAM)> answer;
    // Adopts the copy a message carries and gives its content as text.
    std::function<std::string(UINT, WPARAM, LPARAM)> readPayload;

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        QThread* thread = QThread::currentThread();
        received.push_back({msg, wParam, thread, thread == QCoreApplication::instance()->thread(),
                            readPayload ? readPayload(msg, wParam, lParam) : std::string()});
        return answer ? answer(wParam) : 0;
    }

    // Runs the messages posted so far.
    static void deliverPosted() { QCoreApplication::sendPostedEvents(); }
};
