#pragma once

#include "Core/Models/AI/BRollSuggestion.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

class MediaSearchCorpus;
struct PerceptionGraph;

/// The smart B-roll analysis: the content words the speech (or, without speech,
/// the scene descriptions) keeps coming back to, each matched to the first media
/// asset whose name holds it (else whose keyword holds it or lies inside it), as
/// scored suggestions.
///
/// Times are the word's first frame divided by the timeline's own rate (at least
/// 1; 30 without a timeline), so the insert lands on the word's frame at any rate.
/// Keywords of equal weight keep the order of their first occurrence.
namespace SmartBRoll {

struct BRollAnalysisSettings {
    double minimumScore = 0.6;
    qsizetype maxSuggestions = 10;
    /// The current timeline's frame rate; none without a timeline.
    std::optional<double> timelineRate;
};

/// The word lower-cased with punctuation removed at both ends.
QString token(const QString& word);
bool isStopword(const QString& token);

/// Suggestions through the corpus's index (its assets and graph).
QList<BRollSuggestion> analyze(const MediaSearchCorpus& corpus, const BRollAnalysisSettings& settings);
/// The same suggestions by reading every asset (the reference the index must equal).
QList<BRollSuggestion> scan(const QList<MediaAsset>& assets, const std::optional<PerceptionGraph>& graph,
                            const BRollAnalysisSettings& settings);

} // namespace SmartBRoll

} // namespace oryn
