#include "Core/Store/HeardTimeline.h"

#include "Core/Engine/Timeline/TimelineRoleMute.h"
#include "Core/Store/TimelineViewState.h"

namespace oryn::HeardTimeline {

PlaybackMutes playbackMutes(const Timeline& timeline, const TimelineViewState& view)
{
    PlaybackMutes mutes;
    mutes.roles = TimelineRoleMute::heardMutes(timeline, view.audioRoleMuted(), view.audioRoleSoloed());
    mutes.clips = TimelineRoleMute::assignmentSilenced(timeline, view.assignmentMonitoring());
    mutes.clips.unite(TimelineRoleMute::laneSilenced(timeline, view.mutedLanes(), view.soloedLanes()));
    return mutes;
}

Timeline playback(const Timeline& timeline, const PlaybackMutes& mutes)
{
    return TimelineRoleMute::silencing(TimelineRoleMute::applied(timeline, mutes.roles), mutes.clips);
}

Timeline exported(const Timeline& timeline, const TimelineViewState& view)
{
    return TimelineRoleMute::silencing(TimelineRoleMute::applied(timeline, view.audioRoleMuted()),
                                       TimelineRoleMute::laneSilenced(timeline, view.mutedLanes(), view.soloedLanes()));
}

} // namespace oryn::HeardTimeline
