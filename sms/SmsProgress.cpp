/*
 * Shows a modeless progress box over the main window for one run and locks the shell while it is
 * open. The constructor pumps pending messages so the box can paint before the work starts.
 * Cancelled pumps them again so a Cancel click is seen between steps. Close runs at most once
 * because of m_open, and the destructor calls it, so the lock is undone exactly once.
 */
#include "sms/SmsProgress.h"

#include "platform/MessagePump.h"
#include "sms/SmsArea.h"
#include "ui_common/DialogService.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"
#include "ui_common/Ui_progressbox.h"

SmsProgress::SmsProgress(SmsArea& area, MsgId text, bool cancellable)
    : m_area(area)
{
    QWidget* owner = area.Shell().mainWindow;
    m_box = new TProgressBoxForm(owner, QString::fromLatin1(cancellable ? MSG_BUTTON_SINGLE : MSG_BUTTON_NO));
    // The box deletes itself once closed. Because m_box is a QPointer, it becomes null then, and
    // SetText and Cancelled skip it.
    m_box->setAttribute(Qt::WA_DeleteOnClose);
    SetProgressText(m_box, GetString(text));
    GetDialogService().ShowModeless(*m_box);
    m_open = true;
    if (area.Shell().lock)
        area.Shell().lock(true);
    platform::ProcessPendingMessages();
}

SmsProgress::~SmsProgress()
{
    Close();
}

TProgressBoxForm* SmsProgress::Box() const
{
    return m_box;
}

void SmsProgress::SetText(const QString& text)
{
    if (m_box)
        SetProgressText(m_box, text);
}

bool SmsProgress::Cancelled()
{
    platform::ProcessPendingMessages();
    return m_box && IsCancelled(m_box);
}

void SmsProgress::Close()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_area.Shell().lock)
        m_area.Shell().lock(false);
    if (m_box)
        m_box->close();
    QWidget* main = m_area.Shell().mainWindow;
    // Focus is handed back only to a main window that is visible and enabled.
    if (main && main->isVisible() && main->isEnabled())
        main->activateWindow();
}
