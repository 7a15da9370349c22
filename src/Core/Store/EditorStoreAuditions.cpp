// Audition groups: alternative takes for one clip, switched and finally kept.

#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {

namespace {

// Looks in the storyline first, then among the connected clips. The pointer leads into the given
// timeline, so callers pass their own changed copy and must not alter its clip lists while using
// it.
Clip* auditionedClip(Timeline& timeline, const QString& clipID)
{
    for (auto* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (Clip& clip : *list) {
            if (clip.id == clipID)
                return &clip;
        }
    }
    return nullptr;
}

AuditionGroup* findGroup(Timeline& timeline, const QString& groupID)
{
    for (AuditionGroup& group : timeline.auditionGroups) {
        if (group.id == groupID)
            return &group;
    }
    return nullptr;
}

} // namespace

// Create, switch and finalize all end here. The transaction brackets the replacement, so the group
// list and the clip's audition fields change together under one name.
void EditorStore::commitAuditionChange(const QString& name, const Timeline& changed)
{
    beginTransaction();
    replaceCurrentTimeline(changed);
    commitTransaction(name, false);
}

QString EditorStore::createAuditionGroup(const QString& clipID, const QList<QString>& additionalAssetIDs)
{
    const auto timeline = currentTimeline();
    if (!timeline)
        return newUuidString();
    // A clip has at most one group: a second call returns the existing ID, records nothing and
    // ignores the additional assets.
    for (const AuditionGroup& group : timeline->auditionGroups) {
        if (group.clipID == clipID)
            return group.id;
    }
    Timeline changed = *timeline;
    Clip* clip = auditionedClip(changed, clipID);
    QList<QString> takes;
    if (clip && clip->assetId)
        takes.append(*clip->assetId);
    // The clip's own asset stays take 0, and repeats of that first take are skipped: asset A with
    // additional A and B gives A, B.
    for (const QString& id : additionalAssetIDs) {
        if (takes.isEmpty() || id != takes.first())
            takes.append(id);
    }
    AuditionGroup group;
    group.id = newUuidString();
    group.clipID = clipID;
    group.alternateAssetIDs = takes;
    group.activeIndex = 0;
    group.name = clip ? clip->name : QStringLiteral("Audition");
    changed.auditionGroups.append(group);
    // The link is held on both sides: the group names the clip, and the clip holds the group's ID
    // and pick index, which must match activeIndex.
    if (clip) {
        clip->editDetails().auditionGroupID = group.id;
        clip->editDetails().auditionPickIndex = 0;
    }
    commitAuditionChange(QStringLiteral("Create Audition"), changed);
    return group.id;
}

void EditorStore::setAuditionActive(const QString& groupID, qint64 index)
{
    const auto timeline = currentTimeline();
    if (!timeline)
        return;
    Timeline changed = *timeline;
    AuditionGroup* group = findGroup(changed, groupID);
    if (!group)
        return;
    const qint64 lastTake = group->alternateAssetIDs.size() - 1;
    // The upper limit is applied before the lower one, so an empty list (lastTake -1) still gives
    // 0. With three takes, 7 becomes 2 and -4 becomes 0.
    const qint64 n = std::max<qint64>(std::min(index, lastTake), 0);
    group->activeIndex = n;
    // Switching only mirrors the index on the clip; its assetId stays as it was until
    // finalizeAudition writes the chosen take.
    if (Clip* clip = auditionedClip(changed, group->clipID))
        clip->editDetails().auditionPickIndex = n;
    commitAuditionChange(QStringLiteral("Switch Audition Take"), changed);
}

void EditorStore::cycleAudition(const QString& groupID, bool forward)
{
    const auto timeline = currentTimeline();
    if (!timeline)
        return;
    for (const AuditionGroup& group : timeline->auditionGroups) {
        if (group.id != groupID)
            continue;
        const qint64 count = group.alternateAssetIDs.size();
        if (count < 2)
            return;
        // A stored index outside the list still lands on a valid take.
        const qint64 active = ((group.activeIndex % count) + count) % count;
        // Stepping back adds count - 1 because % keeps a negative sign in C++. With three takes,
        // back from 0 gives 2 and forward from 2 gives 0.
        setAuditionActive(groupID, forward ? (active + 1) % count : (active + count - 1) % count);
        return;
    }
}

void EditorStore::finalizeAudition(const QString& groupID)
{
    const auto timeline = currentTimeline();
    if (!timeline)
        return;
    Timeline changed = *timeline;
    const AuditionGroup* group = findGroup(changed, groupID);
    if (!group)
        return;
    // Stays empty when the active index lies outside the list; the clip then keeps its present
    // asset while the group is still removed.
    std::optional<QString> chosen;
    if (group->activeIndex >= 0 && group->activeIndex < group->alternateAssetIDs.size())
        chosen = group->alternateAssetIDs.at(group->activeIndex);
    // Copied out first, because removeIf destroys the group that the pointer refers to.
    const QString clipID = group->clipID;
    changed.auditionGroups.removeIf([&](const AuditionGroup& g) { return g.id == groupID; });
    if (Clip* clip = auditionedClip(changed, clipID)) {
        if (chosen)
            clip->assetId = chosen;
        clip->editDetails().auditionGroupID.reset();
        clip->editDetails().auditionPickIndex.reset();
    }
    commitAuditionChange(QStringLiteral("Finalize Audition"), changed);
}

} // namespace oryn
