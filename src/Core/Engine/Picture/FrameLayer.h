#pragma once

#include <QString>

namespace oryn {

/// What one layer of an output frame draws.
enum class FrameLayerKind {
    source, ///< a clip's decoded media (video, multicam) at `clipFrame`
    generator, ///< a generated picture (solid, gradient, test pattern)
    title, ///< a title clip's text
    compound, ///< a compound clip: its own timeline drawn at `clipFrame`
    adjustment, ///< no picture of its own: its effects apply to the composite below
    transition, ///< two storyline clips mixed by `progress`
    overlay, ///< drawn over everything (burned-in captions, timecode)
};

/// One layer under the playhead: which clip, at which of its own frames, how.
/// Frames inside a clip may lie outside [0, durationFrames) during a transition:
/// the outgoing clip plays on past its end, the incoming one starts before its
/// first frame, from the media beyond their edges or, where that runs out, with
/// the media's edge frame held.
struct FrameLayer {
    FrameLayerKind kind = FrameLayerKind::source;
    QString clipId; ///< the clip drawn; a transition's incoming clip (none: black)
    qint64 lane = 0; ///< 0 the primary storyline, else the connected clip's lane
    qint64 clipFrame = 0; ///< frames since the clip's start (a hold's frozen frame)
    bool frozen = false; ///< a hold frame: `clipFrame` stays for the hold's length
    QString fromClipId; ///< a transition's outgoing clip
    qint64 fromClipFrame = 0;
    double progress = 0; ///< a transition's progress: 0 all outgoing, 1 all incoming
    QString transitionType; ///< as stored on the clip ("crossfade", …)
    QString overlay; ///< an overlay's name

    bool operator==(const FrameLayer&) const = default;
};

} // namespace oryn
