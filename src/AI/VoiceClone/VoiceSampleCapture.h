#pragma once

#include "AI/VoiceClone/VoiceCaptureResult.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

class JobContext;
struct MediaAsset;

/// Finds the speaker's voice in the opening 30 s of each of the first four media
/// files: the longest run of 4096-frame windows whose RMS (all channels together)
/// is above 1.3 × the mean of the opening's windows, the earliest of equal runs.
/// Its quality is min(run ÷ windows × 2.5, 1). A file that cannot be read, holds
/// fewer than 4096 frames or has no loud window gives no sample. Only the opening
/// is decoded, so memory and time do not grow with a file's length.
namespace VoiceSampleCapture {

inline constexpr int kWindow = 4096;
inline constexpr double kSeconds = 30.0;
inline constexpr qsizetype kMaxAssets = 4;

/// The sample that the window levels of one file give, named after `name`.
std::optional<VoiceSample> fromLevels(const QList<double>& levels, int rate, const QString& name);

/// The capture over the assets (the first four); stops with what it has when
/// `job` is cancelled. Progress runs over the assets.
VoiceCaptureResult capture(const QList<MediaAsset>& assets, JobContext* job = nullptr);

} // namespace VoiceSampleCapture

} // namespace oryn
