/*
 * Passes the user's toolkit choices to the engine unchanged and keeps the menus read from the
 * engine's records. The main menu is read once until ForgetMenus, while the sub menu is replaced
 * on every event. m_level picks which of the two CurrentMenu and ItemId read.
 */
#include "engine/stk/TBL_Stk.h"

#include "engine/bridge/EngineCalls.h"
#include "engine/stk/StkRecord.h"

int TBL_Stk::RequestMainMenu()
{
    return engine().SetStkMainMenu();
}

int TBL_Stk::MenuBack(StkBack how)
{
    return engine().SetStkMenuBack(static_cast<std::int32_t>(how));
}

int TBL_Stk::SelectMainItem(int itemId)
{
    return engine().SelectStkMainMenu(itemId);
}

int TBL_Stk::SelectSubItem(int itemId)
{
    return engine().SelectStkSubMenu(itemId);
}

int TBL_Stk::InputText(StkInputMode mode, const std::string& text)
{
    return engine().StkInputText(static_cast<std::int32_t>(mode), text.c_str());
}

int TBL_Stk::ConfirmDisplayText()
{
    return engine().StkConfirmDisplayText();
}

const StkMenu& TBL_Stk::TakeMainMenu(const StkRecord& record)
{
    // A record with zero items leaves HasMainMenu false, so the next main-menu event reads the
    // record again.
    if (!HasMainMenu())
        m_mainMenu = ReadStkMenu(record);
    m_level = StkMenuLevel::Main;
    return m_mainMenu;
}

const StkMenu& TBL_Stk::TakeSubMenu(const StkRecord& record)
{
    m_subMenu = ReadStkMenu(record);
    m_level = StkMenuLevel::Sub;
    return m_subMenu;
}

void TBL_Stk::ForgetMenus()
{
    m_mainMenu = {};
    m_subMenu = {};
    m_level = StkMenuLevel::Main;
}

std::optional<int> TBL_Stk::ItemId(int row) const
{
    const StkMenu& menu = CurrentMenu();
    // Rows are checked against the current level's list; for example, row 3 of a two-item menu
    // gives nullopt.
    if (row < 0 || std::size_t(row) >= menu.items.size())
        return std::nullopt;
    return menu.items[std::size_t(row)].id;
}
