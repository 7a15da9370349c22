#pragma once

#include "Actions/Registry/PanelGuard.h"

namespace oryn {

/// How the floating panel host frames, shows and opens a panel: the kinds a panel's
/// descriptor picks from and its host row (FloatingPanelRow) carries.
struct PanelHosting {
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

    using Guard = PanelGuard;

    /// The animation the command's change runs in.
    enum class Motion {
        panelSpring, ///< response 0.3 s, damping 0.825
        defaultCurve, ///< the platform's default animation
        easeInOutQuick, ///< ease-in-out over 0.2 s
        hudSpring, ///< response 0.25 s, damping 0.825
    };
};

} // namespace oryn
