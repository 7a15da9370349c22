/*
 * Builds the preset looks by starting from a default FloatingPanelLook and setting only the fields
 * in which a preset differs, so a size or shadow left out stays unset and a transition left out
 * stays the default one.
 */
#include "Views/Components/FloatingPanelLook.h"

namespace oryn {

FloatingPanelLook FloatingPanelLook::standard(int width, int height, int zIndex)
{
    FloatingPanelLook look;
    look.width = width;
    look.height = height;
    look.shadow = ShadowSpec::panel();
    look.zIndex = zIndex;
    return look;
}

// A null `height` is passed on as it is, which leaves the height to the content.
FloatingPanelLook FloatingPanelLook::unshadowed(int width, std::optional<int> height, int zIndex)
{
    FloatingPanelLook look;
    look.width = width;
    look.height = height;
    look.zIndex = zIndex;
    return look;
}

FloatingPanelLook FloatingPanelLook::bare(int zIndex)
{
    FloatingPanelLook look;
    look.zIndex = zIndex;
    return look;
}

FloatingPanelLook FloatingPanelLook::fullArea(int zIndex)
{
    FloatingPanelLook look;
    look.fillsArea = true;
    look.transition = PanelTransition::fadeOnly();
    look.zIndex = zIndex;
    return look;
}

FloatingPanelLook FloatingPanelLook::slideIn(std::optional<int> maxWidth)
{
    FloatingPanelLook look;
    look.maxWidth = maxWidth;
    look.transition = PanelTransition::slideFromBottom();
    return look;
}

FloatingPanelLook FloatingPanelLook::popFromTop(int zIndex)
{
    FloatingPanelLook look;
    look.transition = PanelTransition::popFromTop();
    look.zIndex = zIndex;
    return look;
}

// Works on a copy, so the look it is called on keeps its own shadow; a look without one, such as
// bare(), gains one.
FloatingPanelLook FloatingPanelLook::withStrongShadow() const
{
    FloatingPanelLook look = *this;
    look.shadow = ShadowSpec::panelStrong();
    return look;
}

} // namespace oryn
