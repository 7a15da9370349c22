/*
 * Reuses the ordinary stem builder for assignment roles by overwriting the audio role of clips in
 * a copy of the timeline. `stems` expects that copy: it looks for stems whose role equals a
 * group's id, so clips filed under the unsorted key match no group and drop out.
 */
#include "Export/AssignmentRoleStems.h"

#include "Core/Engine/Timeline/AssignmentRoles.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Audio/AssignmentAudioRoleGroup.h"

#include <algorithm>

namespace oryn::AssignmentRoleStems {

namespace {

// A key no role and no assignment role can have: clips under it are in no stem.
const QString kUnsorted = QStringLiteral("\u0001unsorted");

} // namespace

Timeline regrouped(const Timeline& timeline)
{
    Timeline out = timeline;
    for (qsizetype i = 0; i < out.primaryStoryline.size(); ++i) {
        const Clip& clip = out.primaryStoryline.at(i);
        const QString key = AssignmentRoles::isSorted(clip) ? rawValue(AssignmentRoles::roleOf(clip)) : kUnsorted;
        // Clips that already have the right role are only read, which avoids needless detaching of
        // shared data.
        if (clip.details().audio.role != key)
            out.primaryStoryline[i].editDetails().audio.role = key;
    }
    for (qsizetype i = 0; i < out.connectedClips.size(); ++i) {
        if (out.connectedClips.at(i).details().audio.role != kUnsorted)
            out.connectedClips[i].editDetails().audio.role = kUnsorted;
    }
    return out;
}

QList<AudioStem> stems(const Timeline& regrouped, const QList<AssignmentAudioRoleGroup>& groups)
{
    const bool anySolo = std::any_of(groups.cbegin(), groups.cend(), [](const auto& g) { return g.soloMode; });
    QList<AudioStem> listed = ORYNStemsExporter::buildStems(regrouped);
    QList<AudioStem> out;
    for (const AssignmentAudioRoleGroup& group : groups) {
        // With A, B and C enabled and only B solo, only B passes; with none solo, all three do.
        const bool heard = group.isEnabled && (!anySolo || group.soloMode);
        if (!heard)
            continue;
        const auto it = std::find_if(listed.cbegin(), listed.cend(),
                                     [&](const AudioStem& stem) { return stem.role == group.id(); });
        // A heard role without clips has no stem and gives no file.
        if (it == listed.cend())
            continue;
        AudioStem stem = *it;
        stem.displayName = group.id();
        stem.selected = true;
        out.append(stem);
    }
    return out;
}

} // namespace oryn::AssignmentRoleStems
