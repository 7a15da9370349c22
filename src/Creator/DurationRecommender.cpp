/*
 * Picks a base length from the platform's range and the content type, then adjusts it in steps
 * whose order matters: footage, retention, and last the outer limits.
 */
#include "Creator/DurationRecommender.h"

#include <algorithm>

namespace oryn::DurationRecommender {

double recommend(const Inputs& inputs)
{
    const BriefTargetRange target = targetSeconds(inputs.platform);
    const double lo = target.lower;
    const double hi = target.upper;
    double base = (lo + hi) * 0.5;
    // For a range of 15 to 600 s, a story gets 16.5 s, a tutorial 570 s and a vlog 307.5 s.
    switch (inputs.contentType) {
    case BriefContentType::story:
    case BriefContentType::montage:
    case BriefContentType::react:
    case BriefContentType::dance:
    case BriefContentType::comedy: base = lo * 1.1; break;
    case BriefContentType::tutorial:
    case BriefContentType::interview:
    case BriefContentType::documentary:
    case BriefContentType::explainer: base = hi * 0.95; break;
    case BriefContentType::talkingHead:
    case BriefContentType::vlog:
    case BriefContentType::productReview: base = (lo + hi) * 0.5; break;
    }
    if (inputs.footageSeconds && *inputs.footageSeconds > 0 && *inputs.footageSeconds * 0.85 < base)
        base = *inputs.footageSeconds * 0.85;
    // Runs after the footage cap and can override it: 100 s of footage caps the base at 85 s, but
    // a retention target of 100 s lifts it to 130 s.
    if (inputs.retentionTargetSeconds && base <= *inputs.retentionTargetSeconds * 1.3)
        base = *inputs.retentionTargetSeconds * 1.3;
    base = std::max(base, lo * 0.8);
    base = std::min(base, hi * 1.2);
    return base;
}

} // namespace oryn::DurationRecommender
