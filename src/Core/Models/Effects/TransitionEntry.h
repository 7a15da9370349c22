#pragma once

#include "Core/Models/Effects/TransitionCategory.h"

#include <QString>

namespace oryn {

/// One row of the built-in transition catalogue: the type id applied to a clip's
/// out point, its name, its category, how its thumbnail moves and the length the
/// browser proposes for it.
struct TransitionEntry {
    /// How a thumbnail animates the row. Four kinds carry a value: a wipe its angle
    /// (degrees toward which the edge moves, y down), a push the edge both pictures
    /// move toward, a zoom whether it spins, an iris whether it opens.
    struct PreviewStyle {
        enum class Kind {
            wipe,
            push,
            zoom,
            iris,
            crossDissolve,
            dipBlack,
            dipWhite,
            dipColor,
            bandWipe,
            checkerWipe,
            clockWipe,
            centerWipe,
            reveal,
            swap,
            zoomBlur,
            blur,
            spinBlur,
            whipPan,
            flash,
            glitch,
            filmBurn,
            lightLeak,
            glow,
            prism,
            pageCurl,
            flip,
            cube,
            puzzle
        };
        enum class Edge { top, leading, bottom, trailing };

        Kind kind = Kind::crossDissolve;
        double angle = 0; ///< wipe
        Edge direction = Edge::trailing; ///< push
        bool spin = false; ///< zoom
        bool expanding = true; ///< iris

        bool operator==(const PreviewStyle&) const = default;
    };

    QString id;
    QString name;
    TransitionCategory category = TransitionCategory::basics;
    PreviewStyle previewStyle;
    double defaultDuration = 0.5; ///< seconds

    bool operator==(const TransitionEntry&) const = default;
};

} // namespace oryn
