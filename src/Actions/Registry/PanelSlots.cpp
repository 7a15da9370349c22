/*
 * Reads the panel rows from the one shared PanelRegistry and finds a slot by scanning them from
 * the front, so the first of equal names wins.
 */
#include "Actions/Registry/PanelRegistry.h"
#include "Actions/Registry/PanelSlot.h"

#include <algorithm>

namespace oryn {

std::span<const PanelSlot> panelSlots()
{
    return PanelRegistry::shared().panelSlots();
}

const PanelSlot* findPanelSlot(std::string_view slot)
{
    const std::span<const PanelSlot> slots = panelSlots();
    const auto found = std::find_if(slots.begin(), slots.end(), [&](const PanelSlot& row) { return row.slot == slot; });
    return found == slots.end() ? nullptr : &*found;
}

} // namespace oryn
