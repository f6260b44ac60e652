/*
 * Queues flash messages that arrive through the router and shows them in modal boxes, one after
 * another.
 */
#include "app/state/Class0Queue.h"

#include "engine/FieldText.h"
#include "engine/sms/SmsNoticeRecords.h"
#include "platform/MessageIds.h"
#include "ui_common/DialogService.h"
#include "ui_common/MessageRouter.h"
#include "ui_common/Ui_messagebox.h"

Class0Queue::Class0Queue(QWidget* owner)
    : m_owner(owner)
{
}

void Class0Queue::RegisterHandlers(MessageRouter& router)
{
    router.OnPayload<FlashSmsRecord>(WM_SMS_ARRIVE_CLASS0, [this](FlashSmsRecord& flash) {
        Add(FieldText(flash.number), FieldText(flash.text));
    });
}

void Class0Queue::Add(const QString& sender, const QString& text)
{
    // Each entry holds the sender with a colon and then the text, on separate lines, ready for the
    // box.
    m_texts.push_back(sender + QStringLiteral(":\r\n") + text + QStringLiteral("\r\n"));
    if (!m_showing)
        ShowAll();
}

void Class0Queue::ShowAll()
{
    // m_showing stops reentry: a message that arrives during ExecModal's event loop is only
    // queued, and this loop shows it before returning.
    m_showing = true;
    while (!m_texts.empty()) {
        TMessageBoxForm box(m_owner, BoxKind::Information, QString::fromLatin1(MSG_BUTTON_SINGLE));
        SetMessageText(&box, m_texts.front());
        m_texts.pop_front();
        GetDialogService().ExecModal(box);
    }
    m_showing = false;
}
