/*
 * Turns the view's mute and solo switches into a timeline and its nested timelines with the
 * silenced parts muted. For playback, playbackMutes first gathers role names and clip ids, and
 * playback then applies them; exported does both in one step from fewer switches. In both, role
 * mutes reach the nested timelines, while clip mutes go on the outer timeline alone.
 */
#include "Core/Store/HeardTimeline.h"

#include "Core/Engine/Timeline/TimelineRoleMute.h"
#include "Core/Store/TimelineViewState.h"

namespace oryn::HeardTimeline {

PlaybackMutes playbackMutes(const Timeline& timeline, const QMap<QString, Timeline>& nested,
                            const TimelineViewState& view)
{
    PlaybackMutes mutes;
    mutes.roles = TimelineRoleMute::heardMutes(timeline, nested, view.audioRoleMuted(), view.audioRoleSoloed());
    mutes.clips = TimelineRoleMute::assignmentSilenced(timeline, view.assignmentMonitoring());
    // United, not replaced: a clip is silent when either the assignment or its lane silences it.
    mutes.clips.unite(TimelineRoleMute::laneSilenced(timeline, view.mutedLanes(), view.soloedLanes()));
    return mutes;
}

Heard playback(const Timeline& timeline, const QMap<QString, Timeline>& nested, const PlaybackMutes& mutes)
{
    return {TimelineRoleMute::silencing(TimelineRoleMute::applied(timeline, mutes.roles, nested), mutes.clips),
            TimelineRoleMute::appliedNested(nested, mutes.roles)};
}

Heard exported(const Timeline& timeline, const QMap<QString, Timeline>& nested, const TimelineViewState& view)
{
    return {
        TimelineRoleMute::silencing(TimelineRoleMute::applied(timeline, view.audioRoleMuted(), nested),
                                    TimelineRoleMute::laneSilenced(timeline, view.mutedLanes(), view.soloedLanes())),
        TimelineRoleMute::appliedNested(nested, view.audioRoleMuted())};
}

} // namespace oryn::HeardTimeline
