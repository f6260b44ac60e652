#pragma once

#include "engine/ussd/TBL_Ussd.h"

#include <QString>

#include <vector>

// Owns the turns of one USSD session as the account page shows them: the user's requests and
// replies, the network's answers (a heading, an explanation for the codes that carry one, and
// the network's text) and the page's own notices, rendered as a conversation.
class UssdConversation {
public:
    enum class Side { User, Network, Notice };
    struct Turn {
        Side side;
        QString heading;
        QString text;
    };

    void Clear() { m_turns.clear(); m_waitingDots = 0; }
    void AddRequest(const QString& request);
    void AddAnswer(const UssdAnswer& answer);
    void AddNotice(const QString& text);
    // The waiting mark after the last turn: 0 none, else that many dots (1 to 3).
    void SetWaiting(int dots) { m_waitingDots = dots; }

    const std::vector<Turn>& Turns() const { return m_turns; }
    // The answer as one text: heading, explanation and the network's text, "\r\n" line breaks.
    static QString AnswerText(const UssdAnswer& answer);
    QString Html() const;

private:
    std::vector<Turn> m_turns;
    int m_waitingDots = 0;
};
