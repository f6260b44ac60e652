#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace controls {
class TImButton;
} // namespace controls

// Owns the please-wait window around an operator search or registration: a small modeless
// window over its owner with the text, a running bar and, when the wait may be given up, a
// Cancel button.
class TStatusWindow : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString messageText READ Text)
    Q_PROPERTY(int kind READ KindNumber)

public:
    explicit TStatusWindow(QWidget* owner);

    // What the window waits for: a search may be given up (Cancel), a registration not.
    enum WaitKind { None = 0, Search = 1, Registration = 2 };

    // Shows text over the owner.
    void ShowStatusWindow(WaitKind kind, const QString& text);
    void CloseStatusWindow();

    QString Text() const;
    WaitKind Kind() const { return m_kind; }
    int KindNumber() const { return m_kind; }
    controls::TImButton* CancelButton() const { return m_cancel; }

signals:
    // The user gave up waiting.
    void Cancelled();

private:
    WaitKind m_kind = None;
    QLabel* m_text = nullptr;
    QProgressBar* m_bar = nullptr;
    controls::TImButton* m_cancel = nullptr;
};
