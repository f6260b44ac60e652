/*
 * Keeps one PageEntry per page. SetPage replaces an entry and rewires its button to Open, and Open
 * wraps Show with the USSD rule. Show runs the page's preparation, brings its window to the front,
 * refreshes the title, highlights the caption and records m_current.
 */
#include "app/navigation/Navigation.h"

#include "app/MainWindowContext.h"
#include "app/navigation/HelpLauncher.h"

#include <QAbstractButton>
#include <QLabel>

Navigation::Navigation(MainWindowContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
    // Help's default preparation opens the help file; SetPage keeps it when a new Help entry
    // brings none.
    m_pages[Help].prepare = [] { LaunchHelp(); };
}

void Navigation::SetPage(Page page, const PageEntry& entry)
{
    PageEntry& slot = m_pages[page];
    // Dropping the old button's connections keeps a replaced button from still opening the page,
    // and keeps a re-registered one from opening it twice.
    if (slot.button)
        disconnect(slot.button, nullptr, this, nullptr);
    std::function<void()> ownPreparation = slot.prepare;
    slot = entry;
    if (!slot.prepare && page == Help)
        slot.prepare = ownPreparation;
    if (slot.button)
        connect(slot.button, &QAbstractButton::clicked, this, [this, page] { Open(page); });
}

void Navigation::Open(Page page)
{
    // Help and Settings apply the rule after showing and only with an open account dialogue.
    // Account applies it first and unconditionally, cancelling any pending request. Every other
    // page applies it first, cancelling only when the account dialogue is open.
    const bool ruleAfter = page == Help || page == Settings;
    if (!ruleAfter)
        ApplyUssdRule(page != Account);

    Show(page);
    if (m_pages[page].shown)
        m_pages[page].shown();
    if (ruleAfter)
        ApplyUssdRule(true);
}

void Navigation::Show(Page page)
{
    const PageEntry& entry = m_pages[page];
    m_context.ShowContentPanel();
    if (entry.prepare)
        entry.prepare();
    BringToFront(entry.window);
    m_context.RefreshTitle();
    HighlightCaption(page);
    m_current = page;
}

void Navigation::BringToFront(QWidget* window)
{
    if (!window)
        return;
    // A show alone does nothing on a visible widget; hiding first makes the show, and its show
    // handling, happen again.
    window->hide();
    window->show();
    window->raise();
}

void Navigation::HighlightCaption(Page page)
{
    for (int i = 0; i < PageCount; ++i) {
        QLabel* caption = m_pages[i].caption;
        if (!caption)
            continue;
        QFont font = caption->font();
        font.setBold(i == page);
        font.setUnderline(i == page);
        caption->setFont(font);
    }
}

void Navigation::SetButtonsEnabled(bool enabled)
{
    for (int i = 0; i < PageCount; ++i) {
        if (QAbstractButton* button = m_pages[i].button)
            button->setEnabled(enabled && (i != Account || m_context.GetDeviceState() == DeviceState::Ready));
    }
}

void Navigation::SetUssdHooks(std::function<bool()> accountDialogueOpen, std::function<void()> cancelUssd,
                              std::function<void()> clearUssdPending)
{
    m_accountDialogueOpen = std::move(accountDialogueOpen);
    m_cancelUssd = std::move(cancelUssd);
    m_clearUssdPending = std::move(clearUssdPending);
}

void Navigation::ApplyUssdRule(bool requireAccountDialogue)
{
    // With requireAccountDialogue false the check passes outright; with true it needs the hook set
    // and reporting an open dialogue. The pending flag is cleared in either case.
    const bool dialogueOpen = !requireAccountDialogue || (m_accountDialogueOpen && m_accountDialogueOpen());
    if (dialogueOpen && m_context.IsUssdPending() && m_cancelUssd)
        m_cancelUssd();
    if (m_clearUssdPending)
        m_clearUssdPending();
}
