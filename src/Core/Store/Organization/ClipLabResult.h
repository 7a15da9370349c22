#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace oryn {

/// Clip Labs' engagement report of one clip, held in memory only: the share of
/// the clip's scenes in each emotion (with a floor on "Tension"), tags from the
/// scene summaries, what was seen and heard, four scores from 0.1 to 1, the risk
/// that viewers drop off (0 to 1) and up to six suggested cut frames (timeline
/// frames, in graph order).
struct ClipLabResult {
    /// Always the five keys "Joy", "Tension", "Calm", "Surprise", "Neutral".
    QMap<QString, double> emotionScore;
    QStringList scenicTags;
    QStringList objectsDetected;
    double musicFitScore = 0;
    double viralityScore = 0;
    double pacingScore = 0;
    double engagementDecay = 0;
    QList<qint64> suggestedCuts;
    double hookScore = 0;

    bool operator==(const ClipLabResult&) const = default;
};

} // namespace oryn
