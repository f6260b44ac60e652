#pragma once

#include "engine/stk/StkInput.h"
#include "engine/stk/StkMenu.h"

#include <optional>
#include <string>

struct StkRecord;

// Where the toolkit window stands in the SIM's menus.
enum class StkMenuLevel { Main = 0, Sub = 1 };

// How the Back and End buttons leave a menu, valued as the engine takes it.
enum class StkBack { EndSession = 0, OneLevelUp = 1 };

// Owns the SIM toolkit's menus as the program knows them (the main menu, read once and kept
// until the card or SIM goes; the sub menu shown last) and forwards the user's answers to the
// engine. The engine calls may run on any thread; the menus belong to the UI thread.
class TBL_Stk {
public:
    // Engine calls; each returns the engine's status.
    int RequestMainMenu();
    int MenuBack(StkBack how);
    int SelectMainItem(int itemId);
    int SelectSubItem(int itemId);
    int InputText(StkInputMode mode, const std::string& text);
    int ConfirmDisplayText();

    // A main-menu event: its menu is kept when none is known yet (a known one stays). Returns
    // the main menu and makes it the current one.
    const StkMenu& TakeMainMenu(const StkRecord& record);
    // A sub-menu event: its menu replaces the last sub menu and becomes the current one.
    const StkMenu& TakeSubMenu(const StkRecord& record);
    // The card or its SIM went: the main menu must be read again.
    void ForgetMenus();

    bool HasMainMenu() const { return !m_mainMenu.items.empty(); }
    StkMenuLevel Level() const { return m_level; }
    // The menu of the current level.
    const StkMenu& CurrentMenu() const { return m_level == StkMenuLevel::Main ? m_mainMenu : m_subMenu; }
    // The identifier of the current menu's item at row, if there is one.
    std::optional<int> ItemId(int row) const;

private:
    StkMenu m_mainMenu;
    StkMenu m_subMenu;
    StkMenuLevel m_level = StkMenuLevel::Main;
};
