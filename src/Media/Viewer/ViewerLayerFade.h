#pragma once

#include "Core/Style/KitMotion.h"

#include <QList>
#include <QString>

namespace oryn {

/// The opacity of one viewer layer that enters and leaves with a fade and whose
/// changes cross-fade, keyed on the value it shows (a guide's ratio, a clip name).
///
/// When the layer goes away its last key stays available while it fades out, so
/// the view can keep drawing what is leaving; a new key fades in over the old one
/// as that one fades out. Times are seconds on any clock the caller picks, so a
/// test can drive it without one.
class ViewerLayerFade {
public:
    struct Layer {
        QString key;
        double opacity = 0;
    };

    explicit ViewerLayerFade(double seconds);

    /// The layer's state without a transition (a view's first appearance).
    void reset(bool shown, const QString& key = {});
    /// The layer's state from `now` on; a change starts its fade.
    void update(bool shown, const QString& key, double now);
    /// What to draw at `now`, back to front: a leaving key, then the current one.
    /// Layers at opacity 0 are left out.
    QList<Layer> layersAt(double now) const;
    /// The opacity of the current key at `now` (0 when it is hidden).
    double opacityAt(double now) const;
    /// True once nothing moves any more from `now` on.
    bool isSettled(double now) const;

private:
    struct Run {
        QString key;
        KitMotion motion = KitMotion::atRest(0);
        double start = 0;
        double valueAt(double now) const { return motion.valueAt(now - start); }
        bool settled(double now) const { return now - start >= motion.settleTime() - 1e-9; }
    };
    void retarget(Run& run, double to, double now);

    double m_seconds;
    bool m_shown = false;
    Run m_current;
    Run m_leaving;
};

} // namespace oryn
