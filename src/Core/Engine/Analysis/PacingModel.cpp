/*
 * Measures clip lengths in seconds and sorts their average into one of four pace bands. analyze
 * filters the clips, then fills in the average, the spread, the target and the two id lists;
 * rating later words the stored figures. Both use band, so the target and the word share their
 * bounds.
 */
#include "Core/Engine/Analysis/PacingModel.h"

#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/ClipKind.h"

#include <cmath>

namespace oryn {

namespace {

// The result indexes both kWords and kTargets, so those must keep four entries in this order. An
// average of exactly 2 falls in band 1.
int band(double average)
{
    return average < 2 ? 0 : average < 4 ? 1 : average < 8 ? 2 : 3;
}

} // namespace

QString PacingAnalysis::rating() const
{
    // The spread is tested before the average: 4 s with a deviation of 2.5 passes 2.4 and is
    // erratic.
    if (standardDeviation > 0.6 * averageDurationSeconds)
        return QStringLiteral("Erratic");
    static const char* const kWords[] = {"Snappy", "Moderate", "Deliberate", "Slow"};
    return QString::fromLatin1(kWords[band(averageDurationSeconds)]);
}

PacingAnalysis PacingModel::analyze(const QList<Clip>& clips, double frameRate)
{
    PacingAnalysis result;
    QList<const Clip*> eligible;
    for (const Clip& clip : clips)
        if (!ClipKind::isGap(clip.type) && !clip.disabled)
            eligible.append(&clip);
    // Leaving here with the defaults avoids dividing by a count of zero below.
    if (eligible.isEmpty())
        return result;
    const double fps = frameRate >= 1 ? frameRate : 1.0; // also for a rate that is not a number
    QList<double> lengths;
    double sum = 0;
    for (const Clip* clip : eligible) {
        lengths.append(double(clip->durationFrames) / fps);
        sum += lengths.last();
    }
    const double n = double(lengths.size());
    const double average = sum / n;
    double squares = 0;
    for (double length : lengths)
        squares += (length - average) * (length - average);
    result.averageDurationSeconds = average;
    result.standardDeviation = std::sqrt(squares / n);
    static constexpr PacingTarget kTargets[] = {PacingTarget::snappy, PacingTarget::moderate, PacingTarget::deliberate,
                                                PacingTarget::slow};
    result.recommendedTarget = kTargets[band(average)];
    // Lengths 2, 2 and 8 average 4: the 8 passes 6 and is a tight candidate, and as dialogue it
    // also passes 3.2 and lands in both lists.
    for (qsizetype i = 0; i < eligible.size(); ++i) {
        const Clip& clip = *eligible[i];
        if (lengths[i] > 1.5 * average && result.tightCandidateClipIDs.size() < 10)
            result.tightCandidateClipIDs.append(clip.id);
        if (lengths[i] > 0.8 * average && clip.details().semanticRole == QStringLiteral("dialogue")
            && result.holdCandidateClipIDs.size() < 5)
            result.holdCandidateClipIDs.append(clip.id);
    }
    return result;
}

} // namespace oryn
