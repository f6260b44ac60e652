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
    Q_PROPERTY(int kind READ Kind)

public:
    explicit TStatusWindow(QWidget* owner);

    // Shows text over the owner; kind 1 (a search) offers Cancel, kind 2 (a registration) not.
    void ShowStatusWindow(int kind, const QString& text);
    void CloseStatusWindow();

    QString Text() const;
    int Kind() const { return m_kind; }
    controls::TImButton* CancelButton() const { return m_cancel; }

signals:
    // The user gave up waiting.
    void Cancelled();

private:
    int m_kind = 0;
    QLabel* m_text = nullptr;
    QProgressBar* m_bar = nullptr;
    controls::TImButton* m_cancel = nullptr;
};
