/*
 * Declares commands that adjust the selected clips' color, rate and effects, and lists some of
 * them in the shortcut table. Commands act in one of two ways: most carry a lambda that calls an
 * editor object, while balanceColor and autoEnhanceColor carry a phrase in .typed and no lambda.
 * Both kinds share the same descriptor type and are registered together with their listings.
 */
#include "Actions/Registry/CommandRegistry.h"
#include "App/Editor/Edits/TimelineEditActions.h"
#include "App/Editor/Wiring/EditorCommandActions.h"

namespace {

// clang-format off
constexpr oryn::CommandDescriptor kModifyCommands[] = {
    {.id = "balanceColor", .title = "Balance Color", .shortcut = "Option+Command+\"b\"", .typed = "balance colors for selected clip"},
    {.id = "matchColor", .title = "Match Color", .shortcut = "Option+Command+\"m\"", .run = [](oryn::EditorCommandActions& a) { a.performMatchColor(); }, .needs = oryn::CommandService::typedCommands},
    {.id = "autoEnhanceColor", .title = "Auto Enhance Color", .shortcut = "Option+\"e\"", .typed = "auto enhance color for selected clip"},
    {.id = "resetColorGrade", .title = "Reset Color Grade", .handler = [](oryn::TimelineEditActions& a) { a.resetSelectedClipGrade(); }},
    {.id = "conformToProjectRate", .title = "Conform to Project Rate", .handler = [](oryn::TimelineEditActions& a) { a.conformSelectedClipsToProjectRate(); }},
    {.id = "pasteEffects", .title = "Paste Effects", .run = [](oryn::EditorCommandActions& a) { a.pasteEffects(); }},
    {.id = "removeAllEffects", .title = "Remove All Effects", .run = [](oryn::EditorCommandActions& a) { a.removeAllEffects(); }},
    {.id = "toggleAllEffects", .title = "Toggle All Effects", .run = [](oryn::EditorCommandActions& a) { a.toggleAllEffects(); }},
};

// Where the key lists show these commands, in each list's own words where they
// differ from the command's title and key.
constexpr oryn::KeyListing kModifyKeys[] = {
    {.command = "balanceColor", .list = oryn::KeyList::shortcutTable, .row = 164, .group = "Color"},
    {.command = "matchColor", .list = oryn::KeyList::shortcutTable, .row = 165, .group = "Color"},
    {.command = "autoEnhanceColor", .list = oryn::KeyList::shortcutTable, .row = 166, .group = "Color"},
    {.command = "resetColorGrade", .list = oryn::KeyList::shortcutTable, .row = 167, .group = "Color"},
    {.command = "conformToProjectRate", .list = oryn::KeyList::shortcutTable, .row = 168, .group = "Clips"},
};
// clang-format on

} // namespace

// matchColor sits between the two styles: it calls performMatchColor through .run, yet names
// typedCommands in .needs, so replacing its lambda does not by itself remove that dependency. The
// two .typed rows state no .needs of their own.
ORYN_COMMANDS(Modify)
{
    // The listings cover the first five commands, at rows 164 to 168 of shortcutTable; the three
    // effects commands have neither a shortcut nor a listing. A listing does not require a
    // shortcut, as resetColorGrade and conformToProjectRate show.
    registry.declare(kModifyCommands, kModifyKeys);
}
