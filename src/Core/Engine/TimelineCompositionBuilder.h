#pragma once

#include "Core/Models/MediaAsset.h"
#include "Core/Models/Timeline.h"
#include "Platform/Media/Composition.h"

#include <QHash>
#include <QString>

#include <optional>

namespace oryn {

/// Turns a timeline and the project's assets into a composition the viewer can
/// play and the exporter can render.
///
/// Track layout of the result:
/// - video track 0: the primary storyline in start order, each clip at its own
///   start (gaps and skipped clips leave empty stretches);
/// - audio track 0: the storyline clips' sound, at the same times;
/// - audio tracks 1…: connected audio clips, each at its own start on the first of
///   these tracks where it does not overlap anything, so they are mixed on top of
///   the storyline and never push its later sound out of sync.
/// When a storyline clip carries an enabled "color_grade" effect, the result's video
/// composition grades every source frame of video track 0 with the grade of the
/// storyline clip under it (before the frame is fitted, so fit and rotation stay).
///
/// Clips play at their speed and direction (see `ClipRetiming`): a retimed clip
/// becomes a retimed segment, a hold frame without media freezes the storyline's
/// picture under it (split around it on both tracks, so sound stays in sync).
///
/// A muted clip (`audio.muted`) is seen but not heard: its sound is left out, and a
/// dissolve into or out of it crosses to or from silence. Role mutes are applied
/// before, by marking the clips (see `TimelineRoleMute::applied`).
///
/// An asset set to use its proxy (`useProxy`) plays from the proxy file while
/// that file is there, else from its original.
///
/// Stateless and pure apart from reading media headers: call it off the GUI thread
/// (it opens every placed file); it works on its own copies of its arguments.
class TimelineCompositionBuilder {
public:
    TimelineCompositionBuilder() = delete;

    struct Result {
        Composition composition;
        bool graded = false; ///< the video composition carries the grade handler
        double frameRate = 1.0; ///< the timeline's rate, at least 1
        double durationSeconds = 0.0;
    };

    /// Nothing when nothing at all could be placed.
    static std::optional<Result> build(const Timeline& timeline, const QHash<QString, MediaAsset>& assetsByID);
};

} // namespace oryn
