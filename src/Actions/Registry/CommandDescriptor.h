#pragma once

#include "Actions/Registry/CommandService.h"
#include "Actions/Registry/MenuEnabledRule.h"
#include "Core/Input/KeyListing.h"
#include "Core/Models/Workspace/DeclaredResult.h"

#include <optional>
#include <string_view>
#include <variant>

namespace oryn {

class ClipPropertySheetHandlers;
class EditorCommandActions;
class EditorShellActions;
class MediaRelinkHandler;
class MulticamHandlers;
class PlayheadEditHandlers;
class PlayheadInsertions;
class PrecisionEditHandlers;
class TimelineEditActions;
class TimelineFileActions;

/// What a command does on the editor's handler group that carries it out, given as
/// that group: the timeline edits, the timeline's files, the window shell (imports,
/// export, the shell's edits), multicam and tracking, the clip property sheets, the
/// playhead's edits, insertions at the playhead, precision edits, or media relinking.
/// Each group binds the commands declared with its own type (see WeakSlotBinding.h).
using CommandHandler =
    std::variant<std::monostate, void (*)(TimelineEditActions&), void (*)(TimelineFileActions&),
                 void (*)(EditorShellActions&), void (*)(MulticamHandlers&), void (*)(ClipPropertySheetHandlers&),
                 void (*)(PlayheadEditHandlers&), void (*)(PlayheadInsertions&), void (*)(PrecisionEditHandlers&),
                 void (*)(MediaRelinkHandler&)>;

/// One command of the editor as menus, hidden keys, toolbar and panel buttons and AI
/// intents reach it: by its id. This says what the command is: its title, its key and
/// when it may run, and for most commands what it runs (`run`). What runs is bound per
/// editor session: the command center's slot of the same id (EditorCommandCenter::call),
/// filled once a project is open and emptied when it closes — from `run` by the editor's
/// actions, or by the handler group that carries the command out when it has none.
///
/// Texts are string literals: the registry keeps views of them.
struct CommandDescriptor {
    std::string_view id; ///< the slot name, e.g. "bladeAtPlayhead"
    std::string_view title; ///< what menus and command lists show
    /// The key, in menu-table notation (modifiers joined by "+" then the key, e.g.
    /// `Shift+Command+"d"`); empty: none. Unique among commands whose rules overlap.
    std::string_view shortcut;
    MenuEnabledRule enabled = MenuEnabledRule::workspace;
    /// Why the command cannot run in this build (shown as the disabled item's tooltip);
    /// empty when it runs once an editor binds it.
    std::string_view unavailableReason;
    /// What the command does in an editor session, on the editor's actions; null when
    /// a handler group carries it out (`handler`), or for panels and typed AI commands.
    void (*run)(EditorCommandActions& actions) = nullptr;
    /// The window service `run` needs; `run` is bound only in a window that gives it.
    CommandService needs = CommandService::none;
    /// The command text the command types into the AI command bar, carried out by the
    /// window's typed-command router (bound only in a window that has one); empty for
    /// none. A command has a `run`, a text or a `handler`, never two of them.
    std::string_view typed;
    /// What the command does on the handler group that carries it out, when neither
    /// `run` nor `typed` says: `.handler = [](TimelineEditActions& a) { … }`.
    CommandHandler handler;
    /// What the command gives when it records an edit, which the menu sweep holds
    /// it to: an organising edit keeps the exported picture and sound
    /// (`sameOutput`), an edit changes only what it targets (`changesSpan`). None
    /// for a command that records no edit; the sweep fails one that records an
    /// edit without saying what it gives.
    std::optional<DeclaredResult::Kind> gives;
};

} // namespace oryn
