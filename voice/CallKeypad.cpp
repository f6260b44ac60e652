/*
 * Builds the keypad column's buttons on the page and turns clicks into characters posted through
 * the post hook, unless the locked hook says the keys are shut. Digits, '#' and Delete post at
 * once. '*' goes through StarKeyCounter, which decides on each click whether to post now and which
 * of three single-shot timers to start. A timer's timeout posts whatever the counter returns for
 * that stage. The timers and the counter are all given the platform double-click interval.
 */
#include "voice/CallKeypad.h"

#include "controls/TImButton.h"
#include "controls/Theme.h"
#include "ui_common/TResStringManager.h"

#include <QApplication>

using controls::TImButton;
namespace theme = controls::theme;

CallKeypad::CallKeypad(QWidget* page, Hooks hooks)
    : m_hooks(std::move(hooks))
    , m_star(platform::Clock::Duration(QApplication::doubleClickInterval()))
{
    constexpr int kKeyLeft = 352;
    constexpr int kKeyTop = 12;
    constexpr int kKeyWidth = 78;
    constexpr int kKeyHeight = 40;
    constexpr int kGap = 8;
    // keys lists the twelve characters row by row. i % 3 picks the column and i / 3 the row, so
    // '*' at index 9 lands at x = 352 + 0*86 = 352, y = 12 + 3*48 = 156.
    const char* keys = "123456789*0#";
    for (int i = 0; i < 12; ++i) {
        auto* button = new TImButton(page, TImButton::Look::Secondary);
        const QChar key = QLatin1Char(keys[i]);
        button->setText(QString(key));
        button->setFont(theme::font(14, true));
        button->setGeometry(kKeyLeft + (i % 3) * (kKeyWidth + kGap), kKeyTop + (i / 3) * (kKeyHeight + kGap),
                            kKeyWidth, kKeyHeight);
        button->setFocusPolicy(Qt::NoFocus);
        if (key == QLatin1Char('*')) {
            ImButtonStar = button;
            button->setObjectName(QStringLiteral("ImButtonStar"));
            connect(button, &QAbstractButton::clicked, this, &CallKeypad::ImButtonStarClick);
        } else if (key == QLatin1Char('#')) {
            ImButtonHash = button;
            button->setObjectName(QStringLiteral("ImButtonHash"));
            connect(button, &QAbstractButton::clicked, this, [this] { KeypadClick(QLatin1Char('#')); });
        } else {
            // digitValue maps '0'..'9' to 0..9, so ImButtonDigits is indexed by the digit itself,
            // not by grid position: '0' at index 10 goes to slot 0.
            ImButtonDigits[static_cast<std::size_t>(key.digitValue())] = button;
            button->setObjectName(QStringLiteral("ImButton") + key);
            connect(button, &QAbstractButton::clicked, this, [this, key] { KeypadClick(key); });
        }
    }
    // Four key rows of 40 plus an 8 gap end at 12 + 4*48 = 204, and the Dial and hang-up row
    // starts 4 pixels lower, at 208.
    const int buttonsTop = kKeyTop + 4 * (kKeyHeight + kGap) + 4;
    ImButtonDial = new TImButton(page, TImButton::Look::Primary);
    ImButtonDial->setObjectName(QStringLiteral("ImButtonDial"));
    // Two wide buttons share the width of three keys: each is 78 + 39 + 4 = 121, and 121 + 8 + 121
    // = 250 = 3*78 + 2*8.
    ImButtonDial->setGeometry(kKeyLeft, buttonsTop, kKeyWidth + kKeyWidth / 2 + kGap / 2, kKeyHeight);
    ImButtonDial->setEnabled(false);
    ImButtonHangup = new TImButton(page, TImButton::Look::Primary);
    ImButtonHangup->setObjectName(QStringLiteral("ImButtonHangup"));
    // geometry().right() is left + width - 1, hence the + 1: hang-up starts at 352 + 121 + 8 =
    // 481.
    ImButtonHangup->setGeometry(ImButtonDial->geometry().right() + 1 + kGap, buttonsTop,
                                kKeyWidth + kKeyWidth / 2 + kGap / 2, kKeyHeight);
    ImButtonHangup->setStyleSheet(QString());
    ImButtonDelete = new TImButton(page, TImButton::Look::Secondary);
    ImButtonDelete->setObjectName(QStringLiteral("ImButtonDelete"));
    ImButtonDelete->setGeometry(kKeyLeft, buttonsTop + kKeyHeight + kGap, kKeyWidth + kKeyWidth / 2 + kGap / 2, 32);
    connect(ImButtonDelete, &QAbstractButton::clicked, this, &CallKeypad::ImButtonDeleteClick);
    ImButtonFuc = new TImButton(page, TImButton::Look::Secondary);
    ImButtonFuc->setObjectName(QStringLiteral("ImButtonFuc"));
    ImButtonFuc->setGeometry(ImButtonHangup->x(), buttonsTop + kKeyHeight + kGap, ImButtonHangup->width(), 32);
    // The function button starts hidden, and nothing in this class shows it.
    ImButtonFuc->hide();
    for (TImButton* button : {ImButtonDial, ImButtonHangup, ImButtonDelete, ImButtonFuc}) {
        button->setFont(theme::font(10, true));
        button->setFocusPolicy(Qt::NoFocus);
    }

    for (QTimer* timer : {&StarSingleClkTimer, &StartSecondTimer, &StartThirdTimer}) {
        timer->setSingleShot(true);
        timer->setInterval(QApplication::doubleClickInterval());
    }
    connect(&StarSingleClkTimer, &QTimer::timeout, this, &CallKeypad::StarSingleClkTimerTimer);
    connect(&StartSecondTimer, &QTimer::timeout, this, &CallKeypad::StartSecondTimerTimer);
    connect(&StartThirdTimer, &QTimer::timeout, this, &CallKeypad::StartThirdTimerTimer);
}

void CallKeypad::FillTexts()
{
    ImButtonDial->setText(GetString(7004_msg));
    ImButtonHangup->setText(GetString(5049_msg));
    ImButtonDelete->setText(GetString(5050_msg));
    ImButtonFuc->setText(GetString(5051_msg));
}

void CallKeypad::KeypadClick(QChar c)
{
    if (m_hooks.locked())
        return;
    m_hooks.post(c);
}

void CallKeypad::ImButtonDeleteClick()
{
    // Delete posts Backspace, character 8, and goes through the same lock check as the keys.
    KeypadClick(QChar(8));
}

void CallKeypad::ImButtonStarClick()
{
    if (m_hooks.locked())
        return;
    const StarKeyCounter::Step step = m_star.Click(platform::clock().now());
    // When there is neither a timer to start nor a character to post, the click is ignored and any
    // pending timer keeps running.
    if (step.start == StarKeyCounter::Timer::None && !step.post)
        return; // too late after the click before
    // Each accepted click stops all three timers first, so at most one stage timer is ever
    // pending.
    StarSingleClkTimer.stop();
    StartSecondTimer.stop();
    StartThirdTimer.stop();
    switch (step.start) {
    case StarKeyCounter::Timer::Single: StarSingleClkTimer.start(); break;
    case StarKeyCounter::Timer::Second: StartSecondTimer.start(); break;
    case StarKeyCounter::Timer::Third: StartThirdTimer.start(); break;
    case StarKeyCounter::Timer::None: break;
    }
    if (step.post)
        m_hooks.post(*step.post);
}

void CallKeypad::StarFired(QTimer& timer, StarKeyCounter::Timer which)
{
    // The locked hook is not checked here, only at click time. The posted character is whatever
    // the counter returns for the stage that timed out.
    timer.stop();
    m_hooks.post(m_star.Fired(which));
}
