#pragma once

#include "Core/Engine/Picture/RenderGraph.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/VideoPicture.h"

#include <QList>

#include <memory>
#include <optional>

namespace oryn {

struct TimelineSoundSnapshot;

/// The timeline's pictures for an export: the render graph (the one the viewer
/// draws), drawn at `size` from timeline frame `firstFrame` on.
struct ExportPictures {
    std::shared_ptr<const RenderGraph> graph;
    QSize size;
    qint64 firstFrame = 0;
    /// A frame larger than `size` the pictures are centred in, on black.
    std::optional<QSize> canvas;
};

/// Renders the timeline's pictures ahead of the encoder: one loop decodes frame
/// after frame (decoders read forward) on a helper of the shared long-work pool,
/// each decoded frame is drawn (grades, dissolves, captions) as a task on the
/// shared compute pool, several side by side, and `next` hands the frames on in
/// order. At most a handful of frames are in flight at once, fewer where a frame's
/// pictures are large (stacked 2160p layers), so what the pipeline holds is bounded
/// however long the programme is. Decoding, drawing and encoding overlap, so no step waits for another
/// while the machine has cores to spare. The pictures come from the render graph
/// of `ExportPictures` (prepared on the decoding helper, drawn on the compute pool,
/// the composition's overlays painted over them); without it the frames carry
/// their sound alone.
///
/// The sound, with `withAudio`, is the timeline mix of the snapshot (the same
/// engine as playback and mixdown: every clip with sound, the connected ones
/// included, through the roles, buses and master) at the snapshot's level; without
/// a snapshot it is silence. A composition's own sound tracks are never played.
///
/// Threading: `next` and `stop` are for the one thread that owns the pipeline;
/// the destructor stops it and returns only when no helper or task touches it.
class TimelineExporterPipeline {
public:
    struct Frame {
        VideoPicture picture;
        QList<float> sound; ///< interleaved 48 kHz stereo
        int soundFrames = 0;
        QString failure; ///< a source picture that could not be decoded
    };

    /// The bytes of pictures the frames in flight may hold before decoding waits
    /// for the encoder, beyond the first frame ahead.
    static constexpr qint64 kMostBytesAhead = qint64(384) << 20;

    TimelineExporterPipeline(const Composition& composition, MediaTime frameDuration, qint64 frameCount, bool withAudio,
                             std::optional<ExportPictures> pictures = std::nullopt,
                             std::shared_ptr<const TimelineSoundSnapshot> sound = {});
    ~TimelineExporterPipeline();
    TimelineExporterPipeline(const TimelineExporterPipeline&) = delete;
    TimelineExporterPipeline& operator=(const TimelineExporterPipeline&) = delete;

    /// The next frame in order; nothing once every frame was handed on or after `stop`.
    std::optional<Frame> next();
    /// Stops decoding and waits for every helper and task; idempotent.
    void stop();
    /// The most frames decoded and not yet handed on at once so far: bounded by a
    /// fixed number (fewer where a frame's pictures are large), never by the
    /// programme's length.
    qint64 mostFramesAhead() const;
    /// Waits until the decoding loop stops for the encoder (or has decoded every
    /// frame), then says how many frames are decoded and not handed on: for a caller
    /// that stops taking frames, what the pipeline holds for it at most.
    qint64 framesAheadOnceDecodingRests() const;

private:
    struct State;
    std::shared_ptr<State> d;
};

} // namespace oryn
