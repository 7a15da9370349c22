#pragma once

#include <QString>

namespace oryn {

/// Spacing of the ruler's ticks in frames, both at least 1.
struct RulerTickConfig {
    qint64 majorFrames = 1;
    qint64 minorFrames = 1;
    bool operator==(const RulerTickConfig&) const = default;
};

namespace RulerTicks {

/// The first of twelve fixed spacings (1, 5, 15 frames; 1 s ... 1 h) whose major
/// ticks stand at least 60 points apart; the hour spacing when none does.
RulerTickConfig config(double pixelsPerFrame, double frameRate);
/// Label of a major tick: frame-accurate below a second's spacing, else seconds,
/// minutes or hours.
QString label(qint64 frame, const RulerTickConfig& config, double frameRate);

} // namespace RulerTicks

} // namespace oryn
