/*
 * Declares the paste sheet, its clip menu item and its keyboard help row to the registry. The name
 * showPasteAttributesSheet links the key listing, the flag, the slot and the factory, so it has to
 * be spelled the same in each.
 */
#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kPasteAttributesSheetKeys[] = {
    {.command = "showPasteAttributesSheet", .list = oryn::KeyList::keyboardHelp, .row = 75, .group = "COLOR", .name = "Paste attributes…"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNPasteAttributesSheet)
{
    // The guard is paired with the text for when no attributes have been copied. The key table has
    // static storage, so a reference to it stays valid after this call.
    registry.declare({.flag = "showPasteAttributesSheet",
                      .panel = "ORYNPasteAttributesSheet",
                      .kind = oryn::PanelDescriptor::Kind::editDialog,
                      .section = oryn::PanelSection::sheets,
                      .layer = oryn::PanelLayer::sheet,
                      .presentation = oryn::FloatingPanelRow::Presentation::bare,
                      .slot = "showPasteAttributesSheet",
                      .opening = oryn::FloatingPanelRow::Opening::openOnly,
                      .guard = oryn::FloatingPanelRow::Guard::copiedAttributes,
                      .guardText = "No attributes copied yet. Use Copy Attributes first.",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "attributes",
                      .menuOrder = 20,
                      .title = "Paste Attributes…",
                      .shortcut = "Option+Shift+Command+\"v\"",
                      .keys = kPasteAttributesSheetKeys});
}
