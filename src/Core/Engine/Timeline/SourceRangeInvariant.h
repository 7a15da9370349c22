#pragma once

#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace oryn {

struct MediaAsset;

/// What a clip's stored source range must say, held by the store after every edit.
///
/// The picture and the sound read a clip through its time map (ClipTimeMap): from
/// `sourceInFrame` on, for `durationFrames` frames, at its speed, ramps and
/// keyframes. They never read `sourceOutFrame`; the saved file and every panel that
/// shows a range do. Two rules keep the two readings one:
///
///  1. inside the media: every source frame the map plays lies in [0, the media's
///     length) when the length is known (an asset of the project, counted at the
///     timeline's rate);
///  2. agreement: `sourceOutFrame` is `sourceInFrame` plus the source frames the
///     map runs over, rounded up, at least one (a hold plays one frame):
///
///         speed 1,   30 frames, source in 10:   source 10–40
///         speed 2,   30 frames, source in 10:   source 10–70
///         speed 0.5, 31 frames, source in 10:   source 10–26 (15.5 played)
///
///     with `durationFrames` at least one and `sourceInFrame` not negative.
///
/// The store makes the second hold on every clip an edit changed or added
/// (`agreed`) and refuses an edit that breaks the first on a clip that kept it
/// before (see `firstNewFault`).
namespace SourceRangeInvariant {

/// Media lengths in frames of one timeline, by asset id (lengths not known are absent).
using MediaLengths = QHash<QString, qint64>;

MediaLengths lengthsOf(const QList<MediaAsset>& assets, double timelineRate);

/// The source frames the clip's map runs over from `sourceInFrame` (fractional).
double playedSpan(const Clip& clip, double timelineRate);

/// Where the clip's stored range should end by rule 2.
qint64 agreedSourceOut(const Clip& clip, double timelineRate);

/// The clip with `sourceOutFrame` set by rule 2 (nothing else changes: what plays is the same).
Clip agreed(const Clip& clip, double timelineRate);

/// Why `clip` breaks a rule, in words for the user; nothing when it keeps both.
/// `mediaFrames` absent: its media's length is not known (rule 1 is not checked).
std::optional<QString> fault(const Clip& clip, double timelineRate, std::optional<qint64> mediaFrames);

/// The same, with the clip's media looked up in `lengths`.
std::optional<QString> fault(const Clip& clip, double timelineRate, const MediaLengths& lengths);

struct Fault {
    QString clipId;
    QString reason;
};

/// The first clip of `timeline` (storyline, then connected clips) that breaks a rule.
std::optional<Fault> firstFault(const Timeline& timeline, const MediaLengths& lengths);

/// `after` with rule 2 made to hold on every clip whose placement in its source
/// (start in the source, duration or details) differs from the clip of the same id in
/// `before`, and on every new clip.
Timeline agreedChanged(const Timeline& before, Timeline after);

/// The first clip the edit from `before` to `after` changed that breaks a rule it
/// kept before. Clips an edit only adds (nothing else changed or went) are not
/// judged here; clips that take another's place (a split's parts) are.
std::optional<Fault> firstNewFault(const Timeline& before, const Timeline& after, const MediaLengths& lengths);

} // namespace SourceRangeInvariant

} // namespace oryn
