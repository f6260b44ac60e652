#pragma once

#include "ui_common/MsgId.h"

#include <QPointer>
#include <QString>

#include <memory>

class SmsArea;
class TProgressBoxForm;

// Owns the progress box of one run over messages: shown with its text and, when the run may
// be stopped, a Cancel button; the main window is locked meanwhile. Closing (or destroying)
// it unlocks the main window and gives it the focus back.
class SmsProgress {
public:
    SmsProgress(SmsArea& area, MsgId text, bool cancellable);
    ~SmsProgress();
    SmsProgress(const SmsProgress&) = delete;
    SmsProgress& operator=(const SmsProgress&) = delete;

    void SetText(const QString& text);
    // Lets pending events run, then whether the user asked to stop.
    bool Cancelled();
    TProgressBoxForm* Box() const;
    void Close();

private:
    SmsArea& m_area;
    QPointer<TProgressBoxForm> m_box;
    bool m_open = false;
};
