#pragma once

#include "engine/card/CardEngine.h"
#include "ui_common/MsgId.h"

#include <QString>

#include <cstdint>
#include <optional>

// The access technology of an operator as the list shows it: "2G", "3G" or empty.
QString TechnologyText(const std::string& accessTechnology);
// The access technology that registration sends: 2 for 3G, 0 for anything else.
std::uint32_t TechnologyValue(const QString& shownTechnology);
// The text of an operator state (3009 to 3012), empty outside them.
QString StateText(int state);

// Owns the manual selection window's rules apart from its widgets: which operator may be
// chosen, and what each way of leaving does while a search or registration runs or after.
class ManualSelectionRules {
public:
    // What a request to close the window leads to.
    enum class Leave {
        Refused,           // a search is still running: the window stays open
        EnableSettingsOnly, // the window ended with a registration started: nothing else
        RestoreAutomatic,  // put the automatic mode back, then close
    };

    // The window is shown: a fresh start.
    void Shown();
    // A search started, finished, or was given up by the user.
    void SearchStarted() { m_searching = true; }
    void SearchFinished();
    // Select pressed on a usable row: a registration starts and the window ends with OK.
    void RegistrationStarted() { m_applyPressed = true; }

    // The message that refuses choosing an operator in state, or nothing when it may be chosen.
    static std::optional<MsgId> RefusalFor(std::optional<int> selectedState);

    // Exit or the close image: leave without a registration.
    Leave OnExit() const;
    // Any other close request; endedWithOk when the window ended itself with result OK.
    Leave OnClose(bool endedWithOk) const;

    bool Searching() const { return m_searching; }
    bool SearchDone() const { return m_searchDone; }
    bool ApplyPressed() const { return m_applyPressed; }

private:
    bool m_searching = false;
    bool m_searchDone = false;
    bool m_applyPressed = false;
};
