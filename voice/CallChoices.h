#pragma once

#include "voice/CallMenus.h"

#include <QPointer>

#include <functional>
#include <vector>

class CallModel;
class QWidget;
class TCallHangupMsgDfm;

// Offers the multi-call menus of the call buttons: the option dialog of a menu's entries or the
// yes/no question, and what the choice sends. A choice the calls outran (they changed while the
// dialog or the question was up) is dropped.
class CallChoices {
public:
    struct Hooks {
        std::function<void(int value)> sendHold;
        std::function<void()> endAll;
    };

    CallChoices(QWidget* page, const CallModel& model, Hooks hooks);

    void Offer(const callmenus::Offer& offer);
    // The calls changed: a dialog or question up now no longer applies.
    void Supersede() { m_superseded = true; }
    // The option dialog open now, if any, and closing it from outside.
    TCallHangupMsgDfm* OpenDialog() const;
    void CloseDialog();

private:
    struct Choice {
        MsgId text;
        std::function<void()> action;
    };
    void OfferChoices(const std::vector<Choice>& choices);
    void AskAndSend(MsgId question, bool withQuestionMark, int value);

    QWidget* m_page;
    const CallModel& m_model;
    Hooks m_hooks;
    QPointer<TCallHangupMsgDfm> m_dialog;
    bool m_superseded = false;
};
