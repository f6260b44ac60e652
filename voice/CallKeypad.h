#pragma once

#include "voice/DialRules.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <functional>

class QWidget;

namespace controls {
class TImButton;
} // namespace controls

// Owns the right column of the Calls page: the twelve keys, the Dial, hang-up, Delete and
// function buttons, and the star key's clicks (one "*", two "+", three "P", four "W", each within
// the double-click time). Keys post their character to the number field; the buttons are wired
// by the page.
class CallKeypad : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        // Keys do nothing (a post-dial wait is waiting for Dial).
        std::function<bool()> locked;
        // A character for the number field (Backspace is character 8).
        std::function<void(QChar)> post;
    };

    CallKeypad(QWidget* page, Hooks hooks);

    void FillTexts();

    void KeypadClick(QChar c);
    void ImButtonDeleteClick();
    void ImButtonStarClick();
    void StarSingleClkTimerTimer() { StarFired(StarSingleClkTimer, StarKeyCounter::Timer::Single); }
    void StartSecondTimerTimer() { StarFired(StartSecondTimer, StarKeyCounter::Timer::Second); }
    void StartThirdTimerTimer() { StarFired(StartThirdTimer, StarKeyCounter::Timer::Third); }

    controls::TImButton* ImButtonDial = nullptr;
    controls::TImButton* ImButtonDelete = nullptr;
    controls::TImButton* ImButtonHangup = nullptr;
    controls::TImButton* ImButtonFuc = nullptr;
    controls::TImButton* ImButtonStar = nullptr;
    controls::TImButton* ImButtonHash = nullptr;
    std::array<controls::TImButton*, 10> ImButtonDigits{};
    QTimer StarSingleClkTimer;
    QTimer StartSecondTimer;
    QTimer StartThirdTimer;

private:
    void StarFired(QTimer& timer, StarKeyCounter::Timer which);

    Hooks m_hooks;
    StarKeyCounter m_star;
};
