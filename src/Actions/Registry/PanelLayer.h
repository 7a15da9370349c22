#pragma once

namespace oryn {

/// The drawing layer of a hosted panel. Panels of one layer draw in host order
/// (a later entry above an earlier one); a higher layer draws above a lower one.
enum class PanelLayer {
    zone, ///< no z-index of its own: draws like the window's zones (slide-ins, bare panels)
    sheet, ///< sheets the host shows without a frame
    hud, ///< heads-up dialogs and the bare tool pickers beside them
    tool, ///< framed tool panels
    cover, ///< full-area panels over a dimmed background, above every other panel
};

/// The host's z-index of a layer; 0 for `zone`.
constexpr int zIndexOf(PanelLayer layer)
{
    switch (layer) {
    case PanelLayer::zone: return 0;
    case PanelLayer::sheet: return 16;
    case PanelLayer::hud: return 20;
    case PanelLayer::tool: return 40;
    case PanelLayer::cover: return 60;
    }
    return 0;
}

} // namespace oryn
