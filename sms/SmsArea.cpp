/*
 * Coordinates the four SMS pages so at most one is visible, and manages the shell's title while a
 * page holds it. The windows are set after construction and may be null; each Open call does
 * nothing for a missing page. PageShown hides every other visible page and saves the shell's title
 * before a page first replaces it. PageHidden restores that title only for the page that last set
 * it.
 */
#include "sms/SmsArea.h"

#include "sms/Ui_smseditfrm.h"
#include "sms/Ui_smslistfrm.h"
#include "sms/Ui_smsmainfrm.h"
#include "sms/Ui_smsreadfrm.h"
#include "ui_common/EngineTask.h"

SmsArea::SmsArea(SmsStoreAccess& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
}

void SmsArea::SetWindows(TFrmSmsMain* main, TFrmSmsList* list, TFrmSmsEdit* edit, TFrmSmsRead* read)
{
    m_main = main;
    m_list = list;
    m_edit = edit;
    m_read = read;
}

TFrmSmsMain* SmsArea::Main() const
{
    return m_main;
}

TFrmSmsList* SmsArea::List() const
{
    return m_list;
}

TFrmSmsEdit* SmsArea::Composer() const
{
    return m_edit;
}

TFrmSmsRead* SmsArea::Reader() const
{
    return m_read;
}

void SmsArea::OpenBox(SmsBox box)
{
    if (!m_list)
        return;
    m_list->SelectBox(box);
    Show(m_list);
}

void SmsArea::OpenWrite()
{
    if (!m_edit)
        return;
    // An unfinished message is kept; only otherwise is the composer reset to a new message.
    if (!m_edit->HoldsUnfinishedMessage())
        m_edit->SetMode(TFrmSmsEdit::Mode::New, nullptr);
    Show(m_edit);
}

void SmsArea::OpenStart()
{
    if (m_main)
        Show(m_main);
}

void SmsArea::OpenView(SmsView view)
{
    if (!m_list)
        return;
    Show(m_list);
    // The view is switched only after the list is shown.
    m_list->ShowView(view);
}

void SmsArea::Show(QWidget* page)
{
    if (!page)
        return;
    page->show();
    page->raise();
}

void SmsArea::PageShown(QWidget* page, const QString& caption)
{
    for (QWidget* other : {static_cast<QWidget*>(m_main), static_cast<QWidget*>(m_list),
                           static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_read)}) {
        if (other && other != page && other->isVisible())
            other->hide();
    }
    // The title is saved only while no page holds it, so moving from page to page keeps the
    // shell's own title rather than a page caption.
    if (!m_titled && m_shell.title)
        m_savedTitle = m_shell.title();
    m_titled = page;
    if (m_shell.showTitle)
        m_shell.showTitle(caption);
}

void SmsArea::PageHidden(QWidget* page)
{
    // A page other than the current title holder does not touch the title.
    if (page != m_titled)
        return;
    m_titled = nullptr;
    if (m_shell.showTitle)
        m_shell.showTitle(m_savedTitle);
}

int SmsArea::Await(const std::function<int()>& call)
{
    // The call is captured by value into the lambda handed to AwaitEngine, and its status is
    // returned.
    return AwaitEngine([call] { return call(); });
}
