/*
 * Copies a toolkit record's title and items into an StkMenu, clamping the item count to
 * 0..kMaxItems so the id and text arrays are never read past their slots.
 */
#include "engine/stk/StkMenu.h"

#include "engine/FieldText.h"
#include "engine/stk/StkRecord.h"

#include <algorithm>

StkMenu ReadStkMenu(const StkRecord& record)
{
    StkMenu menu;
    menu.title = FieldText(record.title);
    const int count = std::clamp<int>(record.itemCount, 0, StkRecord::kMaxItems);
    menu.items.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        menu.items.push_back({record.itemId[i], FieldText(record.itemText[i])});
    return menu;
}
