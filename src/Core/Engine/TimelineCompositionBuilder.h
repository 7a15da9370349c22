#pragma once

#include "Core/Models/MediaAsset.h"
#include "Core/Models/Timeline.h"
#include "Platform/Media/Composition.h"

#include <QHash>
#include <QString>

#include <optional>

namespace oryn {

/// Turns a timeline and the project's assets into the composition of its sound
/// for playback and export. Pictures are not its business: the render graph (see
/// `RenderGraphBuilder`) decides what the viewer and the export draw.
///
/// Track layout of the result:
/// - audio track 0: the storyline clips' sound, each clip at its own start (gaps and
///   skipped clips leave silent stretches);
/// - audio tracks 1…: connected audio clips, each at its own start on the first of
///   these tracks where it does not overlap anything, so they are mixed on top of
///   the storyline and never push its later sound out of sync;
/// - a last track, when the storyline has cross dissolves: the sound beyond the
///   clips' edges, crossing over as the pictures do.
///
/// Clips play at their speed and direction (see `ClipTimeMap`); a retimed or
/// held stretch is silent, and a hold frame without media splits the clip it
/// overlaps so the rest of its sound stays in sync.
///
/// A muted clip (`audio.muted`) is seen but not heard: its sound is left out, and a
/// dissolve into or out of it crosses to or from silence. Role mutes are applied
/// before, by marking the clips (see `TimelineRoleMute::applied`).
///
/// With `useProxies` (the viewer) an asset plays its proxy as its proxy mode says
/// (see `ProxyPlayback`); without (export) every asset plays its original.
///
/// Stateless and pure apart from reading media headers: call it off the GUI thread
/// (it opens every placed file); it works on its own copies of its arguments.
class TimelineCompositionBuilder {
public:
    TimelineCompositionBuilder() = delete;

    struct Result {
        Composition composition;
        double frameRate = 1.0; ///< the timeline's rate, at least 1
        double durationSeconds = 0.0;
    };

    /// Nothing when there is nothing to hear.
    static std::optional<Result> build(const Timeline& timeline, const QHash<QString, MediaAsset>& assetsByID,
                                       bool useProxies = false);
};

} // namespace oryn
