#pragma once

#include "Actions/Registry/MenuEnabledRule.h"
#include "Actions/Registry/PanelHosting.h"
#include "Actions/Registry/PanelLayer.h"
#include "Actions/Registry/PanelMenu.h"
#include "Actions/Registry/PanelSection.h"
#include "Actions/Registry/PanelSlot.h"
#include "Core/Input/KeyListing.h"
#include "Core/Models/Effects/EffectType.h"
#include "Core/Models/Workspace/DeclaredResult.h"
#include "Core/Models/Workspace/WorkspaceActionTone.h"

#include <span>

#include <string_view>

namespace oryn {

/// What one main button of a panel gives when it records an edit: an organising
/// press keeps the exported picture and sound (`sameOutput`); an edit changes only
/// the clip it targets and any clip it adds, or the whole timeline with no clip
/// selected (`changesSpan`); an effect puts the effect `node` on the clip it
/// targets and changes only that clip's span (`effect`).
struct PanelButtonGives {
    std::string_view label; ///< the button's text, as the panel shows it
    DeclaredResult::Kind kind = DeclaredResult::Kind::changesSpan;
    EffectType node; ///< the effect type the button names, for `effect`
    /// The button acts on the whole timeline (its master, every clip), whichever
    /// clip is selected.
    bool wholeTimeline = false;
};

/// Everything the editor needs to know about one panel or sheet, declared once beside
/// the panel (see PanelRegistry.h for how). The floating panel host's row, the tool
/// panel flag, the command slot that opens it and its guard are all derived from it;
/// the host row is the descriptor itself with its place and z-index.
///
/// Texts are string literals: the registry keeps views of them for the program's life.
struct PanelDescriptor {
    /// How the window keeps the panel's flag.
    enum class Kind {
        toolPanel, ///< a member of the window's open tool panels, shown by the floating panel host
        editDialog, ///< a field of the window state, shown by the floating panel host
        windowSheet, ///< a field of the window state, shown by the window itself (no host row)
    };

    std::string_view flag; ///< the flag that shows the panel, e.g. "showTimecodePanel"
    std::string_view panel; ///< the panel type the entry shows
    Kind kind = Kind::toolPanel;
    PanelSection section = PanelSection::tools;
    PanelLayer layer = PanelLayer::tool;
    PanelHosting::Presentation presentation = PanelHosting::Presentation::standard;
    int width = 0; ///< 0: none fixed (the content's own, or the maximum width)
    int height = 0; ///< 0: the content's own
    int maxWidth = 0; ///< slide-in entries that are at most this wide
    PanelHosting::Condition condition = PanelHosting::Condition::none;

    /// The command-center slot that opens it; empty when the window opens it from
    /// elsewhere (then `opening` is Opening::none).
    std::string_view slot;
    PanelHosting::Opening opening = PanelHosting::Opening::toggle;
    /// The slot fills the panel's own model before it changes the flag.
    bool prepares = false;
    PanelHosting::Guard guard = PanelHosting::Guard::none;
    std::string_view guardText; ///< shown (tone blocked) when the guard fails
    PanelHosting::Motion motion = PanelHosting::Motion::panelSpring;
    /// Status shown after the command when the panel is now shown / hidden (none when empty).
    std::string_view shownStatus;
    std::string_view hiddenStatus;
    WorkspaceActionTone statusTone = WorkspaceActionTone::success;

    // The panel's command, as menus, keys and command lists show it.
    PanelMenu menu = PanelMenu::none; ///< the menu that lists the command
    /// The group of that menu's layout the command joins (e.g. "audioTools" of the
    /// Modify menu); empty: the menu's end. A group the menu does not have is refused
    /// by the menu tests.
    std::string_view menuGroup;
    /// The command's place among the group's items, the layout's own included (they
    /// count in tens, so a panel fits between two); no two items of a group share one.
    int menuOrder = 0;
    std::string_view title; ///< the command's title, e.g. "Equalization…"
    std::string_view shortcut; ///< the command's key in menu-table notation; empty: none
    MenuEnabledRule enabled = MenuEnabledRule::workspace;
    /// Where the key lists show the command (its rows name `slot`).
    std::span<const KeyListing> keys;
    /// What the command does in a window without the panel.
    PanelFallback withoutPanel = PanelFallback::none;
    /// What each main button that records an edit gives; the panel-button sweep
    /// fails a button that records an edit and is not listed here.
    std::span<const PanelButtonGives> gives;
};

} // namespace oryn
