#pragma once

#include "Platform/Media/MediaTime.h"
#include "Platform/Media/ValueRamp.h"
#include "Platform/Media/VideoLayerChain.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QTransform>

#include <functional>

class QPainter;

namespace oryn {

/// How one video track is drawn while an instruction is active: its transform
/// (from the upright source picture to the render frame) as set points, and its
/// opacity as set points and ramps (opacity starts at 1).
struct VideoLayerInstruction {
    int trackIndex = 0;
    QList<std::pair<MediaTime, QTransform>> transforms; ///< in time order
    ValueRamp opacity{1.0f};
    /// Fits each segment's upright picture into the frame (keeping its aspect, as
    /// without instructions) instead of using `transforms`: for tracks whose
    /// pictures differ in size from one segment to the next.
    bool fitsPictures = false;

    void setTransform(const QTransform& transform, MediaTime at);
    QTransform transformAt(MediaTime time) const;
};

/// Layers to draw over a stretch of the programme; the first layer is on top.
struct VideoCompositionInstruction {
    /// `over`: each layer is drawn over the ones below at its opacity (on black).
    /// `dissolve`: each layer's whole frame (its picture, black around it) is
    /// weighted by its opacity and the weights are summed, so two layers at p and
    /// 1 − p give p·top + (1 − p)·bottom: a cross dissolve, which leaves two equal
    /// pictures exactly as they are.
    enum class Blend { over, dissolve };

    MediaTime start = MediaTime::zero();
    MediaTime duration = MediaTime::zero();
    QList<VideoLayerInstruction> layers;
    Blend blend = Blend::over;

    bool contains(MediaTime time) const;
};

/// How a composition's video tracks become pictures.
///
/// Without instructions every video track is aspect-fitted into the render size at
/// full opacity (later tracks on top). Each frame starts black and layers are drawn
/// source-over. A track's `layerChains` see each of its decoded source pictures, in
/// order, before it is placed (that is where grades run, so they keep the fit and
/// rotation). `overlays` paint over the finished frame in order (burned-in
/// captions, washes, then timecode). Chains and overlays may be called on several
/// rendering threads at once (an export draws frames in parallel) and must not
/// touch shared state.
struct VideoComposition {
    using Overlay = std::function<void(QPainter& painter, QSize renderSize, MediaTime compositionTime)>;

    QSize renderSize; ///< empty: the first video segment's upright size
    MediaTime frameDuration; ///< invalid: 1/30 s
    QList<VideoCompositionInstruction> instructions;
    QList<VideoLayerChain> layerChains; ///< at most one per track
    QList<Overlay> overlays; ///< drawn first to last

    /// The chain of a track, made empty when it has none yet.
    VideoLayerChain& chain(int trackIndex);
    /// The chain of a track; null when it has none.
    const VideoLayerChain* chainOf(int trackIndex) const;
    /// Whether any track has a step to run.
    bool hasLayerSteps() const;
    /// Paints every overlay, in order.
    void paintOverlays(QPainter& painter, QSize renderSize, MediaTime compositionTime) const;
};

/// The transform that fits `source` (upright) into `frame`, keeping its aspect and
/// centring it (the largest such rectangle). Identity for an empty source.
QTransform aspectFitTransform(QSizeF source, QSizeF frame);

} // namespace oryn
