#pragma once

#include "Core/Models/Effects/TransitionSuggestion.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

struct PerceptionGraph;
struct Timeline;

/// Proposes one transition for every boundary between consecutive scenes: the
/// analysed scenes of the perception graph when it has any, else the storyline's
/// clips (gaps left out), judged by a fixed, ordered rule table over their moods
/// (a clip's semantic role) and summaries (a clip's name). Pure and thread-safe.
namespace SceneTransitionSuggester {

struct RuleChoice {
    TransitionType type = TransitionType::crossDissolve;
    QString reason;
    double confidence = 0;

    bool operator==(const RuleChoice&) const = default;
};

/// The first rule of the table that holds for the two sides of a boundary.
RuleChoice choose(const std::optional<QString>& fromMood, const std::optional<QString>& toMood,
                  const QString& fromSummary, const QString& toSummary);

/// The suggestions for every boundary, in order, each `durationFrames` long.
QList<TransitionSuggestion> suggest(const std::optional<Timeline>& timeline,
                                    const std::optional<PerceptionGraph>& graph, int durationFrames);

} // namespace SceneTransitionSuggester

} // namespace oryn
