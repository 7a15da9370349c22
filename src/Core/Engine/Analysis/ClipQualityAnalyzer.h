#pragma once

#include "Core/Engine/Timeline/ClipQualityReport.h"

#include <QFuture>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

namespace oryn {

class JobContext;
class JobRegistry;

/// What the clip quality analyzer saw of one file: one entry per frame it could
/// decode and measure (none of a file it could not read).
struct ClipQualitySamples {
    struct Frame {
        double time = 0; ///< seconds into the file of the frame decoded
        double luma = 0; ///< mean Rec. 709 luma, 0 to 1
        /// How sharp the picture is, 0 to 1 (see `sharpness`); none for a flat picture.
        std::optional<double> sharpness;
    };
    QList<Frame> frames;
};

/// A quick local look at one clip's media: exposure, sharpness and brightness
/// stability from three small frames at 10, 50 and 90 % of the file. The clip's
/// sharpness is the mean of its frames' that have detail to judge; a clip whose
/// frames are all flat (a solid colour) reads a neutral 0.5.
///
/// Frames come through one `VideoFrameGenerator` (at most 320 × 180, upright by the
/// display matrix, one second of tolerance either side so the decoder may take the
/// nearest convenient frame). A frame that cannot be decoded is left out; a file with
/// no decodable frame (missing, unreadable, no video track, nothing but a broken
/// header) has no report at all, so nothing shows it as measured.
///
/// Threading: `sample` and `measure` block and belong on a worker; `analyze` runs
/// them on the media pool and may be called from any thread.
namespace ClipQualityAnalyzer {

/// The three measured frames of `path`; none when the file cannot be opened as a
/// regular local file with a video track of positive duration. Stops early (with
/// what it has) once `job` is cancelled.
std::optional<ClipQualitySamples> sample(const QString& path, const JobContext* job = nullptr);

/// The report the samples give; none without a measured frame.
std::optional<ClipQualityReport> report(const QString& clipID, const ClipQualitySamples& samples);

/// `sample` then `report`.
std::optional<ClipQualityReport> measure(const QString& clipID, const QString& path, const JobContext* job = nullptr);

/// `measure` as a job on `jobs` (the media pool by default); the future holds none
/// for a file that could not be measured or a cancelled run.
QFuture<std::optional<ClipQualityReport>> analyze(const QString& clipID, const QString& path);
QFuture<std::optional<ClipQualityReport>> analyze(const QString& clipID, const QString& path, JobRegistry& jobs);

/// Mean Rec. 709 luma of an RGB picture, 0 to 1.
double meanLuma(const QImage& image);
/// How sharp a picture is, 0 (all blur) to 1: how much of the luma's variation
/// between neighbouring pixels a further blur takes away (Crété-Roffet's
/// no-reference measure: a sharp edge loses most of its step to a 9-pixel box
/// blur, an edge that is already soft loses little). The luma is resampled to fit
/// 320 × 180 first, so the score does not depend on the file's size, and lightly
/// smoothed (1-2-1), so 8-bit steps and codec speckle do not read as detail; being a
/// ratio of variations, the score does not depend on the picture's contrast. Rows
/// and columns are judged apart and the blurrier direction counts (motion blur is
/// blur). Crisp pictures read about 0.6 to 0.7; a Gaussian blur of 2 pixels at that
/// size about 0.33, of 4 pixels under 0.2. None for a null picture or one too flat
/// to judge (its luma deviates by less than one level).
std::optional<double> sharpness(const QImage& image);

} // namespace ClipQualityAnalyzer

} // namespace oryn
