#pragma once

#include "services/OwnUssdCodes.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QListWidget;
class Tussdfrm;

namespace controls {
class TImButton;
class TImPanel;
}

// Owns the account page of the content panel: the list of account services and the user's own
// codes on the left, the USSD window on the right.
class TAffixationfrm : public QWidget {
    Q_OBJECT

public:
    TAffixationfrm(QWidget* contentPanel, const std::string& ownCodesIniPath);
    ~TAffixationfrm() override;

    // Hosts the USSD window in the page's panel.
    void SetUssdWindow(Tussdfrm* ussd);
    // The Account button: the lists and the USSD window's Send button enabled again.
    void EnableAccountControls();
    // The way to the SIM toolkit page.
    void SetToolkitHook(std::function<void()> openToolkit) { m_openToolkit = std::move(openToolkit); }
    void SetToolkitEnabled(bool enabled);
    // The page is open (the account dialogue of the navigation's USSD rule).
    bool AccountDialogueOpen() const { return isVisible(); }

    void ListBoxAccountClick();
    void ListBoxOwnCodesClick();
    void btnAddCodeClick();
    void btnRemoveCodeClick();
    void stkBTNClick();

    QLabel* Label1 = nullptr;
    QListWidget* ListBoxAccount = nullptr;
    QLabel* lblOwnCodes = nullptr;
    QListWidget* ListBoxOwnCodes = nullptr;
    controls::TImButton* btnAddCode = nullptr;
    controls::TImButton* btnRemoveCode = nullptr;
    controls::TImButton* stkBTN = nullptr;
    controls::TImPanel* LeftImage = nullptr;
    QWidget* UssdPanel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void FillOwnCodes();
    void SetListsEnabled(bool enabled);

    Tussdfrm* m_ussd = nullptr;
    std::function<void()> m_openToolkit;
    OwnUssdCodes m_ownCodes;
};
