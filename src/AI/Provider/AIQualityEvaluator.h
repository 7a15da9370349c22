#pragma once

#include "AI/Provider/AIDraftVersion.h"

#include <optional>

namespace oryn {

struct PerceptionGraph;

/// Scores a freshly planned draft before it is offered for review.
namespace AIQualityEvaluator {

/// A plan without operations is unevaluated; otherwise fixed measures, with the
/// graph's pacing, audio and colour scores copied unchanged when there is a graph.
/// Only whether the plan has any operation matters, not which.
AIQualityScore evaluate(const AIEditPlan& plan, const std::optional<PerceptionGraph>& perceptionGraph);

} // namespace AIQualityEvaluator

} // namespace oryn
