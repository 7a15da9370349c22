/*
 * Finds how far one recording is shifted against another by reading the start of both as mono,
 * refusing silent or very short sound, and searching for the best match within the allowed range.
 * AudioSyncOffset does the reading and matching; correlate orders the steps, reports progress and
 * turns each failure into a message. A result with an empty `failure` is a match.
 */
#include "Core/Engine/Audio/SyncOffsetAnalysis.h"

#include "Core/Engine/Audio/AudioSyncOffset.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

constexpr double kBaseSeconds = 10.0;

// The comparison is negated so that a level that is not a number also counts as silent.
bool isSilent(const QList<float>& samples)
{
    double squares = 0;
    for (const float s : samples)
        squares += double(s) * double(s);
    return samples.isEmpty() || !(std::sqrt(squares / double(samples.size())) > 1e-5);
}

SyncOffsetAnalysis failed(const QString& reason)
{
    return {.offsetMs = 0, .confidence = 0, .failure = reason};
}

} // namespace

SyncOffsetAnalysis SyncOffsetAnalysis::correlate(const QString& referencePath, const QString& targetPath,
                                                 double maxOffsetMs, int sampleRate, const std::atomic<bool>* cancel,
                                                 const std::function<void(float)>& progress)
{
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    if (referencePath.isEmpty() || targetPath.isEmpty())
        return failed(QStringLiteral("Select a clip and the clip before it, both with sound."));
    if (sampleRate <= 0 || !std::isfinite(maxOffsetMs) || maxOffsetMs < 0)
        return failed(QStringLiteral("The search range is not valid."));
    const double rangeSeconds = std::min(maxOffsetMs / 1000.0, AudioSyncOffset::kMaxAnalysisSeconds);
    // The range is added twice so that sound remains to compare at either extreme: 500 ms gives 10
    // + 2 × 0.5 = 11 s, unless the overall cap is lower.
    const double readSeconds = std::min(kBaseSeconds + 2 * rangeSeconds, AudioSyncOffset::kMaxAnalysisSeconds);
    const auto reference = AudioSyncOffset::readMono(referencePath, sampleRate, readSeconds, cancel);
    if (!reference)
        return failed(reference.error());
    if (progress)
        progress(0.4f);
    const auto target = AudioSyncOffset::readMono(targetPath, sampleRate, readSeconds, cancel);
    if (!target)
        return failed(target.error());
    if (cancelled())
        return failed(QStringLiteral("Detection cancelled."));
    if (progress)
        progress(0.8f);
    // The reference is checked first, so it is the one named when both files are silent.
    for (const auto& [samples, path] : {std::pair{&*reference, &referencePath}, std::pair{&*target, &targetPath}}) {
        if (isSilent(*samples))
            return failed(QStringLiteral("%1 is silent.").arg(QFileInfo(*path).fileName()));
        if (samples->size() < sampleRate / 2)
            return failed(QStringLiteral("%1 has less than half a second of sound.").arg(QFileInfo(*path).fileName()));
    }
    const auto match = AudioSyncOffset::find(*reference, *target, sampleRate, rangeSeconds);
    if (progress)
        progress(1.0f);
    if (!match)
        return failed(QStringLiteral("No matching sound within \u00b1%1 ms.").arg(maxOffsetMs, 0, 'f', 0));
    // The offset goes back to whole samples for the similarity check: 0.25 s at 8,000 Hz is a lag
    // of 2,000.
    const qint64 lag = qint64(std::llround(match->offsetSeconds * sampleRate));
    const double similarity = AudioSyncOffset::similarityAt(*reference, *target, lag);
    // A negative similarity is reported as a confidence of 0, but still as a match.
    return {.offsetMs = match->offsetSeconds * 1000.0, .confidence = std::clamp(similarity, 0.0, 1.0), .failure = {}};
}

} // namespace oryn
