#pragma once

#include <QObject>
#include <QString>

#include <deque>

class MessageRouter;
class QWidget;

// Owns the flash (class-0) messages waiting to be shown: each is shown in its own single-button
// box, one box at a time, oldest first; texts that arrive while a box is up wait their turn.
class Class0Queue {
public:
    // owner: the main window, owner of the boxes.
    explicit Class0Queue(QWidget* owner);

    // Registers WM_SMS_ARRIVE_CLASS0: the flash message joins the queue.
    void RegisterHandlers(MessageRouter& router);

    // Queues the message and, unless a box is already up, shows the queue through.
    void Add(const QString& sender, const QString& text);

    bool IsShowing() const { return m_showing; }
    std::size_t Waiting() const { return m_texts.size(); }

private:
    void ShowAll();

    QWidget* m_owner;
    std::deque<QString> m_texts;
    bool m_showing = false;
};
