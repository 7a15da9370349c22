#pragma once

#include "AI/Agent/AIQualityReport.h"
#include "Core/Models/AI/AIEditIntent.h"
#include "Core/Models/AI/AIEditResult.h"

#include <optional>

namespace oryn {

class EditorStore;

/// Why the cut scores as it does: the perception graph's pacing, audio, colour
/// and framing scores as four readable sentences and an overall percentage.
/// Changes nothing.
namespace AgentQualityRationale {

/// The report on the store's graph, made at `now`; none without a graph. A score
/// that is not a number counts as 0, and scores are read within 0…1.
std::optional<AIQualityReport> report(const EditorStore& store, const QDateTime& now);
/// The answer for `report` (or the no-data answer without one), under the intent's name.
AIEditResult result(const std::optional<AIQualityReport>& report, const AIEditIntent& intent);

} // namespace AgentQualityRationale

} // namespace oryn
