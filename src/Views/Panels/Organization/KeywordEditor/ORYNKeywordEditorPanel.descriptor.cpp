#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kKeywordEditorPanelKeys[] = {
    {.command = "showKeywordEditor", .list = oryn::KeyList::keyboardHelp, .row = 112, .group = "PANELS AND VIEWERS", .name = "Keywords…"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNKeywordEditorPanel)
{
    static constexpr oryn::PanelButtonGives kGives[] = {
        {"Apply", oryn::DeclaredResult::Kind::sameOutput, {}},
    };
    registry.declare({.flag = "showKeywordEditorPanel",
                      .panel = "ORYNKeywordEditorPanel",
                      .width = 360,
                      .height = 480,
                      .slot = "showKeywordEditor",
                      .menu = oryn::PanelMenu::mark,
                      .menuGroup = "keywords",
                      .menuOrder = 10,
                      .title = "Keywords…",
                      .shortcut = "Option+Shift+Command+\"k\"",
                      .keys = kKeywordEditorPanelKeys,
                      .gives = kGives});
}
