#pragma once

#include "Platform/Media/MediaTime.h"
#include "Platform/Media/ValueRamp.h"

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
/// source-over. `sourceFrameHandler`, when set, sees every decoded source picture
/// before it is placed (that is where grades run, so they keep the fit and rotation).
/// `overlay`, when set, paints over the finished frame (burned-in captions, washes).
/// Handlers may be called on several rendering threads at once (an export draws
/// frames in parallel) and must not touch shared state.
struct VideoComposition {
    QSize renderSize; ///< empty: the first video segment's upright size
    MediaTime frameDuration; ///< invalid: 1/30 s
    QList<VideoCompositionInstruction> instructions;
    std::function<QImage(QImage source, int trackIndex, MediaTime compositionTime)> sourceFrameHandler;
    std::function<void(QPainter& painter, QSize renderSize, MediaTime compositionTime)> overlay;
};

/// The transform that fits `source` (upright) into `frame`, keeping its aspect and
/// centring it (the largest such rectangle). Identity for an empty source.
QTransform aspectFitTransform(QSizeF source, QSizeF frame);

} // namespace oryn
