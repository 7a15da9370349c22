#pragma once

#include <string_view>

namespace oryn {

/// One entry of the editor window's floating panel host: which flag shows it, how it
/// is presented, what else must hold for it to appear, and how its command opens it.
/// The host's rows form one fixed table (floatingPanelRows()), in the order the host
/// lists its entries; that order decides drawing among equal z-indexes.
struct FloatingPanelRow {
    /// How the host frames, shadows and animates the panel.
    enum class Presentation {
        standard, ///< fixed W × H, the panel shadow, scale from 0.9 with a fade, z-index
        strongShadow, ///< standard with the stronger shadow
        unshadowedFrame, ///< fixed width (height fixed or the content's), no shadow, standard transition
        bare, ///< no frame, no shadow, standard transition; z-index when given
        fullArea, ///< covers the host on a dimmed deepest background, fades only
        slideIn, ///< slides up from the bottom edge with a fade; a maximum width when given; no z-index
        popFromTop, ///< pops from 0.92 at the top centre with a fade; no frame or shadow
        composite, ///< the panel with its own button row at a fixed width, free height, panel shadow
    };

    /// A second condition besides the flag.
    enum class Condition {
        none,
        pendingAIDraft, ///< the store holds a draft to review
        browserAssetSelected, ///< the media browser has a selected asset
    };

    /// What the panel's command does.
    enum class Opening {
        toggle, ///< flips the flag
        openOnly, ///< sets the flag; only the panel's own controls close it
        none, ///< no command: the window opens it from elsewhere (AI commands, a hidden shortcut)
    };

    /// What must hold before the command changes anything; when it fails the guard's
    /// text is shown with the tone `blocked` and the flag stays as it is.
    enum class Guard {
        none,
        selectedClip, ///< the window's selected clip id is not empty
        browserAsset, ///< the media browser has a selected asset
        copiedAttributes, ///< attributes have been copied
    };

    /// The animation the command's change runs in.
    enum class Motion {
        panelSpring, ///< response 0.3 s, damping 0.825
        defaultCurve, ///< the platform's default animation
        easeInOutQuick, ///< ease-in-out over 0.2 s
        hudSpring, ///< response 0.25 s, damping 0.825
    };

    int order = 0; ///< 1-based position in the host
    std::string_view flag;
    std::string_view panel; ///< the panel type the entry shows
    int width = 0; ///< 0: none fixed (the content's own, or the maximum width)
    int height = 0; ///< 0: the content's own
    int maxWidth = 0; ///< slide-in entries that are at most this wide
    int zIndex = 0; ///< 0: no z-index of its own (draws like the window's zones)
    Presentation presentation = Presentation::standard;
    Condition condition = Condition::none;

    std::string_view slot; ///< the command-center slot; empty for Opening::none
    Opening opening = Opening::toggle;
    Guard guard = Guard::none;
    std::string_view guardText;
    Motion motion = Motion::panelSpring;
    /// Status shown after the command when the panel is now shown / hidden (none when empty).
    std::string_view shownStatus;
    std::string_view hiddenStatus;
};

} // namespace oryn
