#pragma once

#include "sms/SmsListRules.h"

#include <QDialog>

#include <vector>

class QTextBrowser;

namespace controls {
class TImButton;
}

// Shows the conversation with one number: every message received from it and sent to it, in
// every storage, oldest first, the received ones on the left and the sent ones on the right.
class TFrmSmsConversation : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString messageText READ Transcript)

public:
    TFrmSmsConversation(QWidget* owner, const QString& number, const QString& name, std::vector<SmsRow> messages);

    const std::vector<SmsRow>& Messages() const { return m_messages; }
    // The conversation as plain text, one message a paragraph.
    QString Transcript() const;
    QTextBrowser* View() const { return m_view; }

private:
    std::vector<SmsRow> m_messages;
    QTextBrowser* m_view = nullptr;
};
