#pragma once

#include "Core/Models/Audio/AutomationLane.h"

#include <QList>

#include <optional>
#include <vector>

namespace oryn {

/// One automation lane made ready for the mix: keyframes sorted by frame (stable,
/// so equal frames keep their order) with non-finite values left out. Before the
/// first keyframe the value is the first one's, after the last the last one's;
/// between two it moves as the earlier one says (linear, ease: smoothstep, hold).
/// Read on the audio thread: `at` neither allocates nor locks.
class AutomationCurve {
public:
    AutomationCurve() = default;
    explicit AutomationCurve(const QList<AutomationKeyframe>& keyframes);

    /// The lane of `parameter` among `lanes` (the first such), none when it has no usable keyframe.
    static std::optional<AutomationCurve> of(const QList<AutomationLane>& lanes, AutomationParameter parameter);

    bool isEmpty() const { return m_points.empty(); }
    double at(double frame) const;

private:
    struct Point {
        double frame = 0;
        double value = 0;
        KeyframeInterpolation interpolation = KeyframeInterpolation::linear;
    };
    std::vector<Point> m_points;
};

} // namespace oryn
