#pragma once

#include "Core/Models/Timeline/Timeline.h"

#include <QMap>
#include <QSet>
#include <QString>

namespace oryn {

class TimelineViewState;

/// What of a timeline is heard, from the timeline view's switches. Playback and
/// every export path read it here, so a switch that shows muted is silent in both.
///
/// - Role mute silences playback and the export; role solo and the role
///   assignment's enable and solo are monitoring aids, heard in playback only.
///   A role reaches the clips nested timelines hold (TimelineRoleMute), so what
///   is heard is the timeline together with the timelines its clips nest.
/// - Lane mute and solo (the lane gutter) silence playback and the export alike.
namespace HeardTimeline {

/// What playback silences: roles by name, and clips by id.
struct PlaybackMutes {
    QSet<QString> roles;
    QSet<QString> clips;
    bool operator==(const PlaybackMutes&) const = default;
};

/// A timeline as heard, and the timelines its clips nest as heard: hand both to
/// the mix (and the picture path, which they draw alike).
struct Heard {
    Timeline timeline;
    QMap<QString, Timeline> nested;
};

PlaybackMutes playbackMutes(const Timeline& timeline, const QMap<QString, Timeline>& nested,
                            const TimelineViewState& view);
/// The timeline and what it nests with what `mutes` silences marked muted.
Heard playback(const Timeline& timeline, const QMap<QString, Timeline>& nested, const PlaybackMutes& mutes);
/// What the export hears: muted roles, wherever their clips are nested, and lanes
/// (and lanes other than the soloed ones) marked muted.
Heard exported(const Timeline& timeline, const QMap<QString, Timeline>& nested, const TimelineViewState& view);

} // namespace HeardTimeline

} // namespace oryn
