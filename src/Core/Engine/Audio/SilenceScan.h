#pragma once

#include "Core/Engine/Audio/AudioAnalysisTask.h"
#include "Core/Models/Audio/SilenceDetectionResult.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QHash>
#include <QList>
#include <QString>

namespace oryn {

/// Finds the silences in the sound of a timeline's storyline clips, and takes the
/// approved ones out.
///
/// Each storyline clip with a file is read over its own source range (mono, at the
/// file's own rate where 10 ms is a whole number of its samples, else at
/// `kAnalysisRate`; streamed, so memory does not grow with the length: nothing is
/// resampled that need not be); 10 ms windows whose RMS lies
/// below the threshold are silent, and a run of them at least `minFrames` long
/// (whole timeline frames inside the run) is one result. Clips played at another
/// speed are left out. Blocks its thread.
namespace SilenceScan {

inline constexpr int kAnalysisRate = 16000;

/// Results for every storyline clip, in timeline order, each approved. `progress`
/// (0…1) returning false stops the scan: what was found so far is returned.
QList<SilenceDetectionResult> scan(const Timeline& timeline, const QHash<QString, QString>& assetPaths,
                                   double thresholdDB, qint64 minFrames, const AnalysisProgress& progress = {});

/// The silent runs of one clip's source span [fromSeconds, toSeconds) of `path`, in
/// seconds from `fromSeconds`: pairs of start and end.
QList<std::pair<double, double>> silentSpans(const QString& path, double fromSeconds, double toSeconds,
                                             double thresholdDB, double minSeconds,
                                             const AnalysisProgress& progress = {});

/// `timeline` with every approved result's range cut out of its clip: the clip is
/// bladed at both edges and the middle deleted in constrained mode, so the
/// storyline closes up. Connected clips on a removed piece move to the piece before
/// it (else after it), so nothing connected is lost. Results that no longer lie
/// inside their clip are skipped. The timeline's length becomes the end of what
/// is left.
Timeline removeSilences(const Timeline& timeline, const QList<SilenceDetectionResult>& results);

} // namespace SilenceScan

} // namespace oryn
