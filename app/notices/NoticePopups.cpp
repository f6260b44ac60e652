/*
 * Keeps at most one new-SMS popup and one call-slot popup at a time, each held in a QPointer, so a
 * popup destroyed elsewhere reads as absent. The SMS popup and the short notices are shown
 * modeless and stay after the method returns. The incoming-call popup lives only for its modal
 * run. Every popup goes through Place, which sets the bottom-right position and, when the main
 * window is on screen, makes that window its transient parent.
 */
#include "app/notices/NoticePopups.h"

#include "app/MainWindowContext.h"
#include "sms/Ui_newmsgfrm.h"
#include "ui_common/DialogService.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <memory>

NoticePopups::NoticePopups(MainWindowContext& context)
    : m_context(context)
{
}

NoticePopups::~NoticePopups()
{
    // Release first, so the SMS popup is also scheduled for deletion; the call popup is only
    // closed.
    ReleaseSmsPopup();
    if (m_callPopup)
        m_callPopup->close();
}

TNewMsgForm* NoticePopups::SmsPopup() const
{
    return m_smsPopup;
}

TNewMsgForm* NoticePopups::CallPopup() const
{
    return m_callPopup;
}

void NoticePopups::PlaceBottomRight(QWidget& popup, int raise)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    if (area.width() == 0 || area.height() == 0)
        return;
    // Example: a 1920x1080 screen at the origin and a 300x120 popup with raise 0 lands at (1620,
    // 900); with raise 120 it lands at (1620, 780).
    popup.move(area.left() + area.width() - popup.width(),
               area.top() + area.height() - popup.height() - 60 - raise);
}

void NoticePopups::Place(QWidget& popup, int raise)
{
    PlaceBottomRight(popup, raise);
    QWidget* owner = m_context.MainWindow();
    if (!owner || !owner->isVisible() || !owner->windowHandle())
        return;
    // winId forces the native window to exist, so windowHandle() on the next line is not null.
    popup.winId();
    popup.windowHandle()->setTransientParent(owner->windowHandle());
}

TNewMsgForm* NoticePopups::ShowSmsPopup(const QString& text)
{
    // A second request while a popup is open returns that popup and does not replace its text.
    if (m_smsPopup)
        return m_smsPopup;
    auto* popup = new TNewMsgForm(1, text);
    m_smsPopup = popup;
    QObject::connect(popup, &TNewMsgForm::Closed, popup, [this] { ReleaseSmsPopup(); });
    // Raising by the call popup's height stacks the two popups instead of overlapping them.
    Place(*popup, m_callPopup ? m_callPopup->height() : 0);
    GetDialogService().ShowModeless(*popup);
    return popup;
}

void NoticePopups::ReleaseSmsPopup()
{
    TNewMsgForm* popup = m_smsPopup;
    // The slot is cleared before close, so a call that comes back in, such as the Closed handler,
    // finds nothing and returns at once.
    m_smsPopup = nullptr;
    if (!popup)
        return;
    popup->close();
    popup->deleteLater();
}

void NoticePopups::ShowCallPopup(const QString& text)
{
    // While a short notice or another call popup holds the slot, no new call popup is shown.
    if (m_callPopup)
        return;
    // The unique_ptr frees the popup when this method returns after the modal run, and the
    // QPointer slot then reads null.
    auto popup = std::make_unique<TNewMsgForm>(2, text);
    m_callPopup = popup.get();
    QObject::connect(popup.get(), &TNewMsgForm::CallClicked, popup.get(), [this] {
        m_context.RestoreFromTray();
        m_context.AnswerCall();
    });
    QObject::connect(popup.get(), &TNewMsgForm::RejectClicked, popup.get(), [this] {
        m_context.RestoreFromTray();
        m_context.RejectCall();
    });
    Place(*popup);
    GetDialogService().ExecModal(*popup);
}

void NoticePopups::ShowShortNotice(int mode, const QString& text)
{
    // The previous occupant of the slot is only closed, not deleted, before the new notice takes
    // the slot.
    CloseCallPopup();
    auto* popup = new TNewMsgForm(mode, text);
    m_callPopup = popup;
    Place(*popup);
    GetDialogService().ShowModeless(*popup);
}

void NoticePopups::UpdateCallPopupText(const QString& text)
{
    if (m_callPopup)
        m_callPopup->UpdatePopupText(text);
}

void NoticePopups::CloseCallPopup()
{
    if (m_callPopup)
        m_callPopup->close();
}
