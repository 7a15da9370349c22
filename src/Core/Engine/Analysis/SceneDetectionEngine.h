#pragma once

#include "Core/Engine/Analysis/SceneDetectionResult.h"
#include "Platform/Foundation/Job.h"

#include <array>

class QImage;

namespace oryn {

struct MediaAsset;

/// Finds hard cuts in a media file, each at the first frame of its new shot. Every
/// frame is decoded, reduced to the detector's cell means straight from its planes
/// (see `PictureCells`) and handed to `ShotBoundaryDetector`,
/// so fades, dissolves, pans and flashes give no cut and no cut is reported late.
///
/// Threading: runs are jobs on one serial queue, so one decoder works at a time and
/// runs are served in the order asked. A run requests its frames in rising time
/// order, so the decoder reads the file forward once. Progress is the share of
/// frames done; a cancelled run stops at its next frame and returns what it found.
class SceneDetectionEngine {
public:
    using Histogram = std::array<float, 32>;

    static SceneDetectionEngine& shared();

    /// Starts a run for `asset` (its id, file path, frame rate and length are read).
    Job<SceneDetectionResult> detectCuts(const MediaAsset& asset);

    /// The run itself, on the calling thread; `job` may be null.
    static SceneDetectionResult run(const MediaAsset& asset, JobContext* job = nullptr);

    /// Bin k counts the pixels whose Rec. 709 luma lies in [k/32, (k+1)/32) (1.0 in
    /// bin 31), divided by the pixel count; all zero for an empty picture.
    static Histogram lumaHistogram(const QImage& picture);
    /// √(1 − Σ√(p·q)), 0 for identical histograms and 1 for ones with no common bin.
    static double distance(const Histogram& p, const Histogram& q);

private:
    SceneDetectionEngine() = default;
};

} // namespace oryn
