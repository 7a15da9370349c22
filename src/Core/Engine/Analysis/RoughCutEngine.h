#pragma once

#include "Core/Engine/Timeline/RoughCutVariant.h"

#include <QList>

#include <optional>

namespace oryn {

struct Clip;
struct PerceptionGraph;

/// Proposes shorter cuts of a timeline for one strategy. Clips are ranked by a
/// score from the perception graph (the confidence of the first overlapping shot,
/// + 0.1 for a beat inside, + 0.2 for speech inside when there are speakers) and
/// their role (dialogue + 0.1, b-roll − 0.05), capped at 1; each variant fills up
/// to a target length that grows from the strategy's shortest to its longest, with
/// the best clips of at least half a second.
///
///   strategy      first target   last target
///   tightSocial   15 s           60 s
///   documentary   120 s          300 s
///   narrative     60 s           240 s
///   highlight     30 s           120 s
///   fullForm      180 s          900 s
///
/// Pure apart from the new ids and the creation time.
namespace RoughCutEngine {

QList<RoughCutVariant> generateVariants(RoughCutStrategy strategy, const QList<Clip>& clips,
                                        const std::optional<PerceptionGraph>& graph, double frameRate, int count);

/// One clip's score (no lower bound).
double clipScore(const Clip& clip, const std::optional<PerceptionGraph>& graph);
/// "7 clips selected: 3 dialogue, 1 b-roll. " and the strategy's sentence and ".".
QString buildRationale(const QList<Clip>& chosen, RoughCutStrategy strategy);

} // namespace RoughCutEngine

} // namespace oryn
