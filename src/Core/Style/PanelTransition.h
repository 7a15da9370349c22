#pragma once

#include "Core/Style/EdgeBorder.h"

#include <QPointF>

namespace oryn {

/// How a floating panel enters and leaves. A transition is a look for each progress
/// value: 1 is the panel in place, 0 is the panel gone; entering runs from 0 to 1 and
/// leaving from 1 to 0. Every kind fades (opacity follows progress, held within 0 to 1);
/// the kinds differ in what moves with the fade.
struct PanelTransition {
    enum class Kind {
        scaleAndFade, ///< grows from `scaleFrom` about `anchor`
        fade, ///< opacity only
        moveAndFade, ///< slides in from `edge`, by its own size
    };

    /// What the panel looks like at one moment, relative to its place in the layout.
    struct Look {
        double scale = 1;
        QPointF anchor{0.5, 0.5}; ///< the point scaled about, as fractions of width and height
        QPointF shift; ///< displacement as fractions of width and height
        double opacity = 1;
        bool operator==(const Look&) const = default;
    };

    Kind kind = Kind::scaleAndFade;
    double scaleFrom = 0.9;
    QPointF anchor{0.5, 0.5};
    Edge edge = Edge::bottom;

    /// Most panels: from 0.9 of their size about the centre, with a fade.
    static PanelTransition standard();
    /// Pop from the top: from 0.92 about the top centre, with a fade.
    static PanelTransition popFromTop();
    /// Full-area panels: a fade alone.
    static PanelTransition fadeOnly();
    /// Slide in: up from the bottom edge, with a fade.
    static PanelTransition slideFromBottom();

    /// The look at `progress`. Progress may overshoot (a spring); the scale and shift
    /// follow it past the ends while the opacity stays within 0 to 1.
    Look lookAt(double progress) const;

    bool operator==(const PanelTransition&) const = default;
};

} // namespace oryn
