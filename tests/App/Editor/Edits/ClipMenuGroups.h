/*
 * Labels a menu choice for reporting through two overloads, one for clip-menu kinds and one for
 * menu-bar items. The first is a fixed switch over the action kind; the second looks up the item's
 * command in the registry and reads its descriptor. Neither runs the command or keeps state.
 */
#pragma once

// The handler group each clip-menu and menu-bar item reaches, named for the menu
// tests' reports.

#include "Actions/Registry/CommandRegistry.h"
#include "App/EditorCommands.h"
#include "App/Menus/MenuActions.h"
#include "App/Menus/MenuModel.h"
#include "TimelineCanvas/ClipContextAction.h"

#include <QString>

namespace oryn::test {

using namespace Qt::StringLiterals;

/// The group a context-menu item reaches (ClipMenuRoutes), named for the report.
inline QString groupOf(ClipContextAction::Kind kind)
{
    using K = ClipContextAction::Kind;
    switch (kind) {
    case K::analyzeObjectTracker:
    case K::synchronizeClips:
    case K::openAngleEditor: return u"multicam and tracking"_s;
    case K::relinkMedia: return u"relink"_s;
    case K::openPrecisionEditor: return u"precision edits"_s;
    case K::matchFrame: return u"playhead edits"_s;
    case K::revealInFinder: return u"timeline files"_s;
    case K::detectSceneCuts: return u"scene cuts"_s;
    // A kind without its own case, such as jCut, is reported here.
    default: return u"timeline edits"_s;
    }
}

/// The group a menu-bar item's command names, from its declaration.
inline QString groupOf(const MenuItem& item)
{
    // Indexed by which alternative the descriptor's handler holds, so entries must keep that order
    // and cover every alternative: index 3 gives "window shell". Entry 0 only fills the place of
    // index 0, which the check below excludes.
    static const char* const kHandlerGroups[] = {"",
                                                 "timeline edits",
                                                 "timeline files",
                                                 "window shell",
                                                 "multicam and tracking",
                                                 "clip sheets",
                                                 "playhead edits",
                                                 "insertions",
                                                 "precision edits",
                                                 "relink"};
    const CommandDescriptor* d = EditorCommands::registry().find(menuItemCommandId(item));
    if (!d)
        return u"unknown"_s;
    if (d->handler.index() != 0)
        return QString::fromLatin1(kHandlerGroups[d->handler.index()]);
    // Reached only at handler index 0, so a handler group takes precedence over run, and run over
    // typed.
    if (d->run)
        return u"editor actions"_s;
    if (!d->typed.empty() || item.textArgument)
        return u"typed commands"_s;
    return u"panels and sheets"_s;
}

} // namespace oryn::test
