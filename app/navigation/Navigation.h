#pragma once

#include <QObject>

#include <array>
#include <functional>

class MainWindowContext;
class QAbstractButton;
class QLabel;
class QWidget;

// Owns the navigation rule over the main window's page buttons and their caption labels: the
// current page's caption is bold and underlined, its page is brought to the front of the
// content panel, and leaving a page applies the USSD rule.
class Navigation : public QObject {
    Q_OBJECT

public:
    // The pages, in the order of the navigation row.
    enum Page { Internet, Account, Messages, Contacts, Calls, Statistics, Settings, Help, PageCount };

    // The parts of one page: its button, caption label and window (none for Help), and the
    // page's own preparation run before it is shown (may be empty).
    struct PageEntry {
        QAbstractButton* button = nullptr;
        QLabel* caption = nullptr;
        QWidget* window = nullptr;
        std::function<void()> prepare;
        // Run once the page is in front, before the USSD rule (the Settings button's extras).
        std::function<void()> shown;
    };

    Navigation(MainWindowContext& context, QObject* parent = nullptr);

    // Registers a page and connects its button.
    void SetPage(Page page, const PageEntry& entry);
    // Shows page as its button does.
    void Open(Page page);
    // Brings page to the front with its caption highlighted, without the USSD rule (the device
    // states that fall back to the Internet page).
    void Show(Page page);
    Page CurrentPage() const { return m_current; }

    // Highlights page's caption (bold, underlined) and plains the others.
    void HighlightCaption(Page page);

    // Enables or disables every button; the Account button only in device state 12.
    void SetButtonsEnabled(bool enabled);

    // The USSD rule, wired when the USSD window exists: whether the account window has an
    // open dialogue, and the cancel of a pending request with the clearing of its flag.
    void SetUssdHooks(std::function<bool()> accountDialogueOpen, std::function<void()> cancelUssd,
                      std::function<void()> clearUssdPending);

private:
    void ApplyUssdRule(bool requireAccountDialogue);
    void BringToFront(QWidget* window);

    MainWindowContext& m_context;
    std::array<PageEntry, PageCount> m_pages{};
    Page m_current = Internet;
    std::function<bool()> m_accountDialogueOpen;
    std::function<void()> m_cancelUssd;
    std::function<void()> m_clearUssdPending;
};
