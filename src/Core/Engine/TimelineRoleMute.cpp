/*
 * Decides which clips are heard from sets of muted and soloed roles. Solos are first folded into a
 * plain mute set, and that set can then be tested clip by clip or written into a timeline copy as
 * per-clip mute flags.
 */
#include "Core/Engine/TimelineRoleMute.h"

namespace oryn::TimelineRoleMute {

namespace {

void muteRoles(ClipList& clips, const QSet<QString>& mutedRoles)
{
    for (qsizetype i = 0; i < clips.size(); ++i) {
        const Clip& clip = clips.at(i);
        if (!clip.details().audio.muted && mutedRoles.contains(clip.details().audio.role))
            clips[i].editDetails().audio.muted = true;
    }
}

} // namespace

bool isAudible(const Clip& clip, const QSet<QString>& mutedRoles)
{
    return !clip.details().audio.muted && !mutedRoles.contains(clip.details().audio.role);
}

QSet<QString> heardMutes(const Timeline& timeline, const QSet<QString>& mutedRoles, const QSet<QString>& soloedRoles)
{
    QSet<QString> silenced = mutedRoles;
    if (soloedRoles.isEmpty())
        return silenced;
    // With roles A and B in use and only A soloed, B is added; a role both muted and soloed stays
    // silent.
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (const Clip& clip : *list) {
            if (!soloedRoles.contains(clip.details().audio.role))
                silenced.insert(clip.details().audio.role);
        }
    }
    return silenced;
}

Timeline applied(Timeline timeline, const QSet<QString>& mutedRoles)
{
    if (mutedRoles.isEmpty())
        return timeline;
    muteRoles(timeline.primaryStoryline, mutedRoles);
    muteRoles(timeline.connectedClips, mutedRoles);
    return timeline;
}

} // namespace oryn::TimelineRoleMute
