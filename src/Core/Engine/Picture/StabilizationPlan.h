#pragma once

#include "Core/Engine/Analysis/CameraMotionTrack.h"

#include <QMetaType>

#include <memory>
#include <optional>

namespace oryn {

/// What the "stabilization" stage knows of its clip's pass when a frame is
/// prepared: the measured motion once it is there, else how far the pass is
/// (none when it cannot run: an unreadable file).
struct StabilizationPlan {
    std::shared_ptr<const CameraMotionTrack> track;
    std::optional<double> pendingProgress;

    bool isPending() const { return !track && pendingProgress.has_value(); }
};

} // namespace oryn

Q_DECLARE_METATYPE(oryn::StabilizationPlan)
