/*
 * Works out which clips mute and solo settings silence, and writes the outcome into timeline
 * copies as the clips' own mute flag. Role settings stay sets of role names, which heardMutes
 * widens by solo and applied and appliedNested put on clips. Assignment and lane settings become
 * sets of clip ids, which silencing puts on clips. The flag is only ever set here, so a clip muted
 * by itself stays muted.
 */
#include "Core/Engine/Timeline/TimelineRoleMute.h"

#include "Core/Engine/Timeline/AssignmentRoles.h"
#include "Core/Engine/Timeline/NestedTimelines.h"

namespace oryn::TimelineRoleMute {

namespace {

bool containsRole(const QSet<QString>& roles, const QString& role)
{
    // The exact lookup settles the usual case; only a miss pays for the scan that ignores letter
    // case.
    if (roles.contains(role))
        return true;
    for (const QString& r : roles)
        if (r.compare(role, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A nesting clip is heard as its clips: their roles mute them where they lie.
void muteRoles(ClipList& clips, const QSet<QString>& mutedRoles, const QMap<QString, Timeline>& nested)
{
    for (qsizetype i = 0; i < clips.size(); ++i) {
        // Clips are read through at() and reached for writing only when their flag must change, so
        // the others stay shared.
        const Clip& clip = clips.at(i);
        if (!clip.details().audio.muted && containsRole(mutedRoles, heardRole(clip))
            && !NestedTimelines::of(clip, nested))
            clips[i].editDetails().audio.muted = true;
    }
}

void addRoles(const Timeline& timeline, const QMap<QString, Timeline>& nested, QSet<QString>& roles)
{
    // A nesting clip's own role is left out, since it is heard through the clips inside it.
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (!NestedTimelines::of(clip, nested))
                roles.insert(heardRole(clip));
}

} // namespace

QString heardRole(const Clip& clip)
{
    const std::optional<QString>& semantic = clip.details().semanticRole;
    // An empty semantic role counts as none and falls back to the audio role.
    return semantic && !semantic->isEmpty() ? *semantic : clip.details().audio.role;
}

bool isAudible(const Clip& clip, const QSet<QString>& mutedRoles)
{
    return !clip.details().audio.muted && !containsRole(mutedRoles, heardRole(clip));
}

QSet<QString> heardMutes(const Timeline& timeline, const QMap<QString, Timeline>& nested,
                         const QSet<QString>& mutedRoles, const QSet<QString>& soloedRoles)
{
    // Starting from the muted roles makes mute win over solo: a role that is both stays silent.
    // With roles A, B and C present, B muted and A and B soloed, the result is B and C.
    QSet<QString> silenced = mutedRoles;
    if (soloedRoles.isEmpty())
        return silenced;
    // Every nested timeline's roles, not only those reached: a role silenced that
    // no clip plays silences nothing.
    QSet<QString> roles;
    addRoles(timeline, nested, roles);
    for (const Timeline& inner : nested)
        addRoles(inner, nested, roles);
    for (const QString& role : std::as_const(roles))
        if (!containsRole(soloedRoles, role))
            silenced.insert(role);
    return silenced;
}

Timeline applied(Timeline timeline, const QSet<QString>& mutedRoles, const QMap<QString, Timeline>& nested)
{
    if (mutedRoles.isEmpty())
        return timeline;
    muteRoles(timeline.primaryStoryline, mutedRoles, nested);
    muteRoles(timeline.connectedClips, mutedRoles, nested);
    return timeline;
}

QMap<QString, Timeline> appliedNested(QMap<QString, Timeline> nested, const QSet<QString>& mutedRoles)
{
    if (mutedRoles.isEmpty())
        return nested;
    // Each timeline is moved out while it is rewritten, so nesting is looked up in this untouched
    // copy, where every entry is still whole.
    const QMap<QString, Timeline> stored = nested;
    for (Timeline& inner : nested)
        inner = applied(std::move(inner), mutedRoles, stored);
    return nested;
}

QSet<QString> assignmentSilenced(const Timeline& timeline, const AssignmentMonitoring& monitoring)
{
    QSet<QString> silenced;
    if (monitoring.disabled.isEmpty() && monitoring.soloed.isEmpty())
        return silenced;
    const bool anySolo = !monitoring.soloed.isEmpty();
    for (const Clip& clip : timeline.primaryStoryline) {
        // An unsorted clip has no assignment role to disable, so only a solo silences it.
        if (!AssignmentRoles::isSorted(clip)) {
            if (anySolo)
                silenced.insert(clip.id);
            continue;
        }
        const QString role = rawValue(AssignmentRoles::roleOf(clip));
        // A disabled role stays silent even when soloed. Names are matched exactly here, unlike in
        // containsRole.
        if (monitoring.disabled.contains(role) || (anySolo && !monitoring.soloed.contains(role)))
            silenced.insert(clip.id);
    }
    if (anySolo) {
        for (const Clip& clip : timeline.connectedClips)
            silenced.insert(clip.id);
    }
    return silenced;
}

Timeline silencing(Timeline timeline, const QSet<QString>& clipIDs)
{
    if (clipIDs.isEmpty())
        return timeline;
    // Both lists are walked to the end, so every clip carrying a listed id is muted, nesting clips
    // included.
    for (ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (qsizetype i = 0; i < list->size(); ++i) {
            const Clip& clip = list->at(i);
            if (!clip.details().audio.muted && clipIDs.contains(clip.id))
                (*list)[i].editDetails().audio.muted = true;
        }
    }
    return timeline;
}

QSet<QString> laneSilenced(const Timeline& timeline, const QSet<qint64>& mutedLanes, const QSet<qint64>& soloedLanes)
{
    QSet<QString> silenced;
    if (mutedLanes.isEmpty() && soloedLanes.isEmpty())
        return silenced;
    const auto visit = [&](const ClipList& clips, bool storyline) {
        for (const Clip& clip : clips) {
            // A storyline clip's layer index is ignored. With lane 2 muted and lanes 1 and 2
            // soloed, only lane 1 is heard: lane 2 is muted and lane 0 is not soloed.
            const qint64 lane = storyline ? 0 : clip.layerIndex;
            if (mutedLanes.contains(lane) || (!soloedLanes.isEmpty() && !soloedLanes.contains(lane)))
                silenced.insert(clip.id);
        }
    };
    visit(timeline.primaryStoryline, true);
    visit(timeline.connectedClips, false);
    return silenced;
}

} // namespace oryn::TimelineRoleMute
