#pragma once

#include "Core/Style/PanelTransition.h"
#include "Theme/ORYNViewExtensions.h"

#include <optional>

namespace oryn {

/// The presentation a floating tool panel gets around its content: its frame, its
/// shadow, how it enters and leaves, and its drawing order among its siblings.
///
/// Sizes are in points. A fixed width or height is exact; a missing one lets the content
/// choose. The shadow follows the drawn content and is painted outside the frame, so it
/// never changes the room the panel takes in its layout.
struct FloatingPanelLook {
    std::optional<int> width;
    std::optional<int> height;
    std::optional<int> maxWidth; ///< as wide as offered, up to this; instead of `width`
    bool fillsArea = false; ///< unbounded both ways, on a dimmed deepest background
    std::optional<ShadowSpec> shadow;
    PanelTransition transition;
    int zIndex = 0;

    /// The usual panel: W × H, the panel shadow, scale-and-fade, drawn at `zIndex`.
    static FloatingPanelLook standard(int width, int height, int zIndex);
    /// A fixed frame (height optional) without a shadow.
    static FloatingPanelLook unshadowed(int width, std::optional<int> height, int zIndex);
    /// No frame and no shadow: the content's own size.
    static FloatingPanelLook bare(int zIndex = 0);
    /// Covers the area offered on a backdrop of the deepest background at 0.35; fades only.
    static FloatingPanelLook fullArea(int zIndex);
    /// Slides up from the bottom edge with a fade; no shadow and no drawing order.
    static FloatingPanelLook slideIn(std::optional<int> maxWidth = std::nullopt);
    /// Pops from the top centre (0.92) with a fade; no frame or shadow.
    static FloatingPanelLook popFromTop(int zIndex);

    /// The same look with the stronger panel shadow.
    FloatingPanelLook withStrongShadow() const;
};

} // namespace oryn
