#pragma once

#include "platform/core/Clock.h"
#include "voice/CallScreenRules.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

class CallModel;
class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QWidget;

// Owns the left column of the Calls page: the title, the state line, the number field (or in its
// place the list of the conference members with its menu), the held line, the call time and the
// post-dial tail line; draws them for a call state, and runs the call timer.
class CallScreen : public QObject {
    Q_OBJECT

public:
    static constexpr int kFieldChars = 32;
    // A number field showing the tones of a call has no typing limit.
    static constexpr int kUnlimited = 32767;
    static constexpr int kCallTimerMs = 1000;

    struct Hooks {
        // A character typed into the number field (Enter is '\r', Backspace character 8).
        std::function<void(QChar)> typed;
        // The number field takes Delete (only while a number is typed).
        std::function<bool()> typing;
        // The conference list's menu: end the member of a row, or a private call with it.
        std::function<void(int row)> endMember;
        std::function<void(int row)> privateWith;
    };

    CallScreen(QWidget* page, CallModel& model, Hooks hooks);

    void FillTexts();
    // Draws the lines of a call state (the state line, the held line, the field or the members,
    // the call time).
    void Show(const callscreen::Screen& screen);
    // The calls ended: the timer stops and the state line says so for a second.
    void CallsEnded();
    // A call is connected: the timer runs, from now for a call that has no time yet.
    void CallConnected();
    // The timer counts from now (the time to the next second is dropped).
    void RestartCount();
    // The number field shows text, bounded to 32 characters or not.
    void ShowText(const QString& text, bool limited = true);
    // The slot's call time, or none for a call not connected.
    void ShowTime(int slot);

    void CallTimerTimer();
    void DelayTimer();

    QLabel* CallTitleLabel = nullptr;
    QLabel* CallStateLabel = nullptr;
    QLineEdit* Memo1 = nullptr;
    QListWidget* CallListView = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* HangupSel = nullptr;
    QAction* HoldItemSel = nullptr;
    QLabel* HoldCallLable = nullptr;
    QLabel* CallTimeLabel = nullptr;
    QLabel* SpicalDTMF = nullptr;
    QTimer CallTimer;
    QTimer Delay;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString NameOrNumber(int slot) const;
    void ShowMembers(bool privateItem);

    CallModel& m_model;
    Hooks m_hooks;
    platform::Clock::TimePoint m_lastTick{};
    std::int64_t m_remainder = 0;
};
