#pragma once

#include "Core/Models/Timeline/Timeline.h"

#include <QSet>
#include <QString>

namespace oryn {

class TimelineViewState;

/// What of a timeline is heard, from the timeline view's switches. Playback and
/// every export path read it here, so a switch that shows muted is silent in both.
///
/// - Role mute silences playback and the export; role solo and the role
///   assignment's enable and solo are monitoring aids, heard in playback only.
/// - Lane mute and solo (the lane gutter) silence playback and the export alike.
namespace HeardTimeline {

/// What playback silences: roles by name, and clips by id.
struct PlaybackMutes {
    QSet<QString> roles;
    QSet<QString> clips;
    bool operator==(const PlaybackMutes&) const = default;
};

PlaybackMutes playbackMutes(const Timeline& timeline, const TimelineViewState& view);
/// The timeline with what `mutes` silences marked muted.
Timeline playback(const Timeline& timeline, const PlaybackMutes& mutes);
/// The timeline the export hears: muted roles and lanes (and lanes other than
/// the soloed ones) marked muted.
Timeline exported(const Timeline& timeline, const TimelineViewState& view);

} // namespace HeardTimeline

} // namespace oryn
