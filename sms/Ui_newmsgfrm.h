#pragma once

#include <QString>
#include <QTimer>
#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace controls {
class TImButton;
class TImImage;
}

// Owns the small stay-on-top notice at the bottom right of the screen: mode 1 a new message
// (SMS button, closes after 15 s), 2 an incoming call (Call and Reject, 60 s), 10 and 11 short
// notices of the main window (no buttons, 8 s and 10 s, then it frees itself). A dialog, so the
// incoming-call popup can be shown modally through the dialog service.
class TNewMsgForm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString messageText READ Text)

public:
    TNewMsgForm(int mode, const QString& text, QWidget* parent = nullptr);

    int Mode() const { return m_mode; }
    QString Text() const { return m_text; }
    // Replaces the number label and the memo and repaints.
    void UpdatePopupText(const QString& text);
    // The close timer's interval for a mode; 0 for a mode without one.
    static int CloseDelay(int mode);

    static constexpr int kWidth = 260;
    static constexpr int kHeight = 168;

    // Controls.
    QLabel* Image_Logo = nullptr;
    QLabel* Label_Title = nullptr;
    controls::TImImage* ImImage_Close = nullptr;
    QLabel* Label_Caption = nullptr;
    QLabel* Label_MsgTitle = nullptr;
    QLabel* Label_Number = nullptr;
    QPlainTextEdit* Memo_Text = nullptr;
    controls::TImButton* ImButton_Sms = nullptr;
    controls::TImButton* ImButton_Call = nullptr;
    controls::TImButton* ImButton_Reject = nullptr;
    QTimer Timer_Close;

    void Timer_CloseTimer();
    // Escape ends the dialog without a close event; it closes the popup like any other way.
    void done(int result) override;

signals:
    void SmsClicked();
    void CallClicked();
    void RejectClicked();
    // Emitted once when the popup closes, by any means.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildControls();
    void LayoutForMode();
    void NoteClosed();

    int m_mode;
    QString m_text;
    bool m_closed = false;
};
