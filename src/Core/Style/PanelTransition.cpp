/*
 * Provides the preset panel transitions and computes how a panel looks at a given progress. The
 * presets set only the fields that differ from the defaults, and `lookAt` reads just the fields
 * its kind needs.
 */
#include "Core/Style/PanelTransition.h"

#include <algorithm>
#include <cmath>

namespace oryn {

PanelTransition PanelTransition::standard()
{
    return {};
}

PanelTransition PanelTransition::popFromTop()
{
    PanelTransition t;
    t.scaleFrom = 0.92;
    t.anchor = QPointF(0.5, 0);
    return t;
}

PanelTransition PanelTransition::fadeOnly()
{
    PanelTransition t;
    t.kind = Kind::fade;
    return t;
}

PanelTransition PanelTransition::slideFromBottom()
{
    PanelTransition t;
    t.kind = Kind::moveAndFade;
    t.edge = Edge::bottom;
    return t;
}

PanelTransition::Look PanelTransition::lookAt(double progress) const
{
    // NaN or infinite progress counts as finished, so the panel is shown in place instead of
    // getting an unusable scale or shift.
    const double p = std::isfinite(progress) ? progress : 1.0;
    Look look;
    look.opacity = std::clamp(p, 0.0, 1.0);
    switch (kind) {
    case Kind::scaleAndFade:
        // A spring's undershoot on the way out must not turn the panel inside out.
        look.scale = std::max(0.0, scaleFrom + (1 - scaleFrom) * p);
        look.anchor = anchor;
        break;
    case Kind::fade: break;
    case Kind::moveAndFade: {
        // For the bottom edge, progress 0.25 shifts the panel down by 0.75 of its height; 1.1
        // lifts it 0.1 above its place.
        const double away = 1 - p;
        switch (edge) {
        case Edge::top: look.shift = QPointF(0, -away); break;
        case Edge::bottom: look.shift = QPointF(0, away); break;
        case Edge::leading: look.shift = QPointF(-away, 0); break;
        case Edge::trailing: look.shift = QPointF(away, 0); break;
        }
        break;
    }
    }
    return look;
}

} // namespace oryn
