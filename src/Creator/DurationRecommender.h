#pragma once

#include "Creator/BriefContentType.h"
#include "Creator/BriefPlatform.h"

#include <optional>

namespace oryn {

/// The recommended length of a video for its platform and kind, the same rule
/// for every screen that offers one.
namespace DurationRecommender {

struct Inputs {
    BriefPlatform platform = BriefPlatform::youtubeLong;
    BriefContentType contentType = BriefContentType::talkingHead;
    /// Length of the footage at hand; 0 or less is ignored.
    std::optional<double> footageSeconds;
    /// How long viewers should keep watching.
    std::optional<double> retentionTargetSeconds;
};

/// Seconds, fraction kept: near the short end, the middle or the long end of the
/// platform's target by kind, capped by the footage, raised to the retention
/// target, then kept within 80 % of the target's start and 120 % of its end.
double recommend(const Inputs& inputs);

} // namespace DurationRecommender

} // namespace oryn
