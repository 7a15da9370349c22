#pragma once

// The denoise benchmarks' media and programme: a test card with moving detail and
// ffmpeg's temporal noise on it, as cameras code it, and the noisy clip alone on a
// timeline with our denoiser or without.

#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QHash>
#include <QSize>
#include <QString>

#include <memory>

namespace oryn {
struct RenderGraph;
}

namespace oryn::bench::denoiseCards {

/// The programme's length: 10 s (1 s in a smoke run).
int seconds();
/// 1080p (320x180 in a smoke run).
QSize frameSize();
/// ffmpeg's source of the clean card, testsrc2 at that size and length.
QString cleanCard();

/// Cards as users' cameras and phones code them: testsrc2 (moving detail) drawn
/// in RGB and put into video-range Y'CbCr by the camera's matrix, ffmpeg's temporal
/// noise of strength 20 on it, x264 at an everyday quality and speed, tagged.
struct CameraCard {
    const char* matrix; ///< ffmpeg's name of the matrix, primaries and transfer
    int crf;
    const char* preset;
};

/// The clean card in the matrix's video-range Y'CbCr (4:2:0), as ffmpeg's source.
QString cleanCardIn(const char* matrix);
/// The noisy card's file, made once.
QString noisyCameraClip(const CameraCard& card);

/// The denoiser at the amounts the clip analysis suggests for a noise floor this high.
Effect denoiseEffect();

/// The noisy clip alone on a timeline, with the denoiser or without.
struct Programme {
    Timeline timeline;
    QHash<QString, MediaAsset> assets;

    Programme(const QString& clip, bool denoised);
    std::shared_ptr<const RenderGraph> pictures() const;
};

} // namespace oryn::bench::denoiseCards
