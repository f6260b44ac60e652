#pragma once

#include <QPointer>
#include <QString>

class QWidget;
class MainWindowContext;
class TNewMsgForm;

// Owns the main window's two popup slots: the new-SMS popup and the call popup, which the
// supply notices share with the incoming-call popup. Places them at the bottom right.
class NoticePopups {
public:
    explicit NoticePopups(MainWindowContext& context);
    ~NoticePopups();

    // A new-SMS popup (mode 1) with text, one popup height higher while a call popup exists;
    // the popup is released when it closes.
    TNewMsgForm* ShowSmsPopup(const QString& text);
    bool HasSmsPopup() const { return !m_smsPopup.isNull(); }
    // Closes and frees the new-SMS popup, if any.
    void ReleaseSmsPopup();

    // The incoming-call popup (mode 2), shown modally through the dialog service, then freed.
    // Call and Reject show the main window and answer or reject the call.
    void ShowCallPopup(const QString& text);
    // A short notice (mode 10 or 11) in the call-popup slot; it frees itself.
    void ShowShortNotice(int mode, const QString& text);
    bool HasCallPopup() const { return !m_callPopup.isNull(); }
    // Replaces the call popup's text when one is open.
    void UpdateCallPopupText(const QString& text);
    void CloseCallPopup();

    TNewMsgForm* SmsPopup() const;
    TNewMsgForm* CallPopup() const;

    // Bottom-right placement: right edge at the screen's, bottom 60 pixels above the screen
    // bottom, raised by raise pixels; left alone when the screen size reads 0.
    static void PlaceBottomRight(QWidget& popup, int raise = 0);

private:
    // Places popup and ties it to the main window while that is on screen, so a window system
    // that ignores positions (Wayland) puts it over the main window rather than anywhere.
    void Place(QWidget& popup, int raise = 0);

    MainWindowContext& m_context;
    QPointer<TNewMsgForm> m_smsPopup;
    QPointer<TNewMsgForm> m_callPopup;
};
