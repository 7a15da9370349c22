#pragma once

#include "Core/Models/AI/SceneType.h"

namespace oryn {

/// The brightness and colour of one video frame (or the mean of several), each
/// 0…1 as the frame analyzer produces them.
struct SceneSignal {
    /// Rec.709 luma of the average colour.
    double luma = 0;
    /// Luma of the per-channel maximum colour minus that of the minimum: a range,
    /// not a standard deviation.
    double lumaStdDev = 0;
    double r = 0;
    double g = 0;
    double b = 0;
    /// (max - min) / max of the average colour; 0 when max is 0.001 or less.
    double saturation = 0;

    /// The first matching rule of the classification decides; warm and cool are
    /// r - b beyond ±0.06 (strictly).
    SceneType sceneType() const;

    bool operator==(const SceneSignal&) const = default;
};

} // namespace oryn
