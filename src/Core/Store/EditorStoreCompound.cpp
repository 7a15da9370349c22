// Compound clips: wrap the selection into a clip that stands for a timeline of
// its own, step into and out of it, break it apart.

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/NestedTimelines.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

#include <QUuid>

namespace oryn {

namespace {

QString shortId(const char* prefix)
{
    // Braces are left out so that the first eight characters are all hex digits, giving IDs such
    // as the prefix followed by 1a2b3c4d.
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toLower();
}

const Clip* findClip(const Timeline& timeline, const QString& id)
{
    for (const auto* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (const Clip& clip : *list) {
            if (clip.id == id)
                return &clip;
        }
    }
    return nullptr;
}

/// Connected clips follow their parent: when packing moves a storyline clip,
/// its children move (start and absolute connection frame) by the same amount.
void keepChildrenAttached(Timeline& timeline, const QHash<QString, qint64>& startBefore)
{
    // Holds only the storyline clips whose start changed. If packing takes a parent from 100 to
    // 60, the shift is -40, and a child starting and connected at 110 ends up at 70 in both
    // fields.
    QHash<QString, qint64> shift;
    for (const Clip& clip : timeline.primaryStoryline) {
        const auto found = startBefore.constFind(clip.id);
        if (found != startBefore.cend() && *found != clip.timelineStartFrame)
            shift.insert(clip.id, clip.timelineStartFrame - *found);
    }
    if (shift.isEmpty())
        return;
    for (Clip& child : timeline.connectedClips) {
        if (!child.parentClipId)
            continue;
        const auto delta = shift.constFind(*child.parentClipId);
        if (delta == shift.cend())
            continue;
        child.timelineStartFrame = std::max<qint64>(child.timelineStartFrame + *delta, 0);
        if (child.connectionFrame)
            child.connectionFrame = std::max<qint64>(*child.connectionFrame + *delta, 0);
    }
}

} // namespace

// Copies the selected clips into a new inner timeline, puts one wrapper clip on the storyline in
// their place, packs the storyline and moves the remaining children along. Returns the wrapper's
// ID, or nothing if no wrapping took place.
std::optional<QString> EditorStore::makeCompoundClip(const QString& name)
{
    if (!m_project || m_selectedClipIDs.isEmpty())
        return std::nullopt;
    const auto before = currentTimeline();
    if (!before)
        return std::nullopt;

    QList<Clip> innerPrimary;
    QList<Clip> innerConnected;
    for (const Clip& clip : before->primaryStoryline) {
        if (m_selectedClipIDs.contains(clip.id))
            innerPrimary.append(clip);
    }
    for (const Clip& clip : before->connectedClips) {
        if (m_selectedClipIDs.contains(clip.id))
            innerConnected.append(clip);
    }
    // The selection may hold IDs that are not on this timeline. Past this point at least one clip
    // exists, so the extreme start values of first and last are sure to be replaced.
    if (innerPrimary.isEmpty() && innerConnected.isEmpty())
        return std::nullopt;

    qint64 first = std::numeric_limits<qint64>::max();
    qint64 last = std::numeric_limits<qint64>::min();
    for (const auto* list : {&innerPrimary, &innerConnected}) {
        for (const Clip& clip : *list) {
            first = std::min(first, clip.timelineStartFrame);
            last = std::max(last, clip.timelineStartFrame + clip.durationFrames);
        }
    }
    // Clips covering 100 to 150 and 180 to 220 give first 100, last 220 and span 120. The minimum
    // of 1 keeps the wrapper from having no length.
    const qint64 span = std::max<qint64>(last - first, 1);
    const QString compoundTimelineId = shortId("compound-");
    const QString compoundClipId = shortId("wrap-");

    for (auto* list : {&innerPrimary, &innerConnected}) {
        for (Clip& clip : *list) {
            // Inner time starts at 0: with first at 100, a clip at 180 moves to 80. A connection
            // frame can lie before first, so it is held at 0.
            clip.timelineStartFrame = std::max<qint64>(clip.timelineStartFrame - first, 0);
            // Connection frames are absolute frames of the timeline the clip is on.
            if (clip.connectionFrame)
                clip.connectionFrame = std::max<qint64>(*clip.connectionFrame - first, 0);
            clip.selected = false;
        }
    }

    Timeline compound;
    compound.id = compoundTimelineId;
    compound.name = name;
    compound.frameRate = before->frameRate;
    compound.primaryStoryline = innerPrimary;
    compound.connectedClips = innerConnected;
    compound.durationFrames = span;
    compound.durationFrames = TimelineEngine::timelineDurationFrames(compound);

    Clip wrapper;
    wrapper.id = compoundClipId;
    wrapper.type = NLEClipType::compound;
    wrapper.name = name;
    wrapper.timelineStartFrame = first;
    wrapper.durationFrames = span;
    // The source range counts frames of the inner timeline and at first covers the whole span.
    // breakApartCompoundClip reads this range to decide what to bring back.
    wrapper.sourceInFrame = 0;
    wrapper.sourceOutFrame = span;
    wrapper.layerIndex = 0;
    wrapper.selected = true;
    wrapper.editDetails().transform = Transform::identity();
    wrapper.editDetails().audio = AudioSettings::neutral();
    wrapper.editDetails().compoundTimelineId = compoundTimelineId;

    Timeline after = *before;
    // Starts are noted before anything is removed or packed, so keepChildrenAttached can tell how
    // far each parent moved. The wrapper is entered at its unpacked start, because children handed
    // over to it need its shift too.
    QHash<QString, qint64> startBefore;
    for (const Clip& clip : after.primaryStoryline)
        startBefore.insert(clip.id, clip.timelineStartFrame);
    startBefore.insert(compoundClipId, first);
    QSet<QString> wrappedStoryline;
    for (const Clip& clip : innerPrimary)
        wrappedStoryline.insert(clip.id);
    // Selected children leave here together with their parents, so the loop below meets only clips
    // that stay outside.
    after.primaryStoryline.removeIf([&](const Clip& clip) { return m_selectedClipIDs.contains(clip.id); });
    after.connectedClips.removeIf([&](const Clip& clip) { return m_selectedClipIDs.contains(clip.id); });
    // Children left outside whose parent went inside now hang on the compound clip.
    for (Clip& child : after.connectedClips) {
        if (child.parentClipId && wrappedStoryline.contains(*child.parentClipId))
            child.parentClipId = compoundClipId;
    }
    // The wrapper goes on the storyline even if only connected clips were selected.
    after.primaryStoryline.append(wrapper);
    after.primaryStoryline = TimelineEngine::constrainedPrimaryStoryline(after.primaryStoryline);
    // Must follow both the packing and the change of parents, since it compares the packed starts
    // and looks children up by their new parent.
    keepChildrenAttached(after, startBefore);
    after.durationFrames = TimelineEngine::timelineDurationFrames(after);

    // The inner timeline is stored in the project before the snapshot puts the wrapper on the
    // outer timeline, so the wrapper's compoundTimelineId can be resolved from the start.
    if (!m_project->compoundTimelines)
        m_project->compoundTimelines.emplace();
    m_project->compoundTimelines->insert(compoundTimelineId, compound);
    publishProject();

    executeSnapshot(QStringLiteral("New Compound Clip"), *before, after, false);
    // The wrapped clips are no longer on this timeline, so the selection passes to the wrapper.
    setSelectedClipIDs({compoundClipId});
    return compoundClipId;
}

// Checks everything before touching any state: if the clip is missing, is not a compound or has no
// stored inner timeline, the breadcrumb, selection and playhead stay as they were.
bool EditorStore::enterCompoundClip(const QString& clipID)
{
    if (!m_project)
        return false;
    const auto timeline = currentTimeline();
    if (!timeline)
        return false;
    const Clip* clip = findClip(*timeline, clipID);
    if (!clip || !clip->details().compoundTimelineId)
        return false;
    const QString target = *clip->details().compoundTimelineId;
    if (!m_project->compoundTimelines || !m_project->compoundTimelines->contains(target))
        return false;
    // Notes the timeline being left before switching, as exitCompoundClip needs its ID to return.
    m_compoundBreadcrumb.append({timeline->id, timeline->name});
    Q_EMIT compoundBreadcrumbChanged();
    setSelectedTimelineID(target);
    setSelectedClipIDs({});
    seek(0);
    return true;
}

bool EditorStore::exitCompoundClip()
{
    if (m_compoundBreadcrumb.isEmpty())
        return false;
    // Crumbs come off last in, first out, so nested compounds are left one level at a time.
    const CompoundCrumb crumb = m_compoundBreadcrumb.takeLast();
    Q_EMIT compoundBreadcrumbChanged();
    setSelectedTimelineID(crumb.timelineId);
    setSelectedClipIDs({});
    seek(0);
    return true;
}

namespace {

/// The part of an inner clip that the compound clip's source range shows, placed
/// on the parent timeline with its connection point moved along with it.
std::optional<Clip> shownPart(const Clip& inner, qint64 sourceIn, qint64 sourceOut, qint64 offset)
{
    std::optional<Clip> part = NestedTimelines::shownPart(inner, sourceIn, sourceOut, offset);
    // Maps the connection frame from inner to parent time: frame 30 with sourceIn 10 and offset
    // 200 becomes 220.
    if (part && part->connectionFrame)
        part->connectionFrame =
            frames::notNegative(frames::plus(frames::minus(*part->connectionFrame, sourceIn), offset));
    return part;
}

} // namespace

// Replaces the compound clip with the inner clips it shows, then finds new parents for its
// children, packs the storyline and records one step. Returns false, with nothing changed, when
// the clip or its inner timeline can't be found.
bool EditorStore::breakApartCompoundClip(const QString& clipID)
{
    if (!m_project)
        return false;
    const auto before = currentTimeline();
    if (!before)
        return false;
    const Clip* clip = findClip(*before, clipID);
    if (!clip || !ClipKind::isCompound(clip->type) || !clip->details().compoundTimelineId
        || !m_project->compoundTimelines)
        return false;
    const auto inner = m_project->compoundTimelines->constFind(*clip->details().compoundTimelineId);
    if (inner == m_project->compoundTimelines->cend())
        return false;
    const qint64 offset = clip->timelineStartFrame;
    // Only the range the compound clip shows comes back: after a blade each half
    // holds its own part of the inner timeline, not all of it.
    const qint64 sourceIn = clip->sourceInFrame;
    // A source end before the start is treated as an empty range.
    const qint64 sourceOut = std::max(clip->sourceOutFrame, sourceIn);

    Timeline after = *before;
    after.primaryStoryline.removeIf([&](const Clip& c) { return c.id == clipID; });
    after.connectedClips.removeIf([&](const Clip& c) { return c.id == clipID; });

    QSet<QString> taken;
    for (const auto* list : {&after.primaryStoryline, &after.connectedClips})
        for (const Clip& c : *list)
            taken.insert(c.id);
    // A clip that was cut, or whose id the timeline already holds (the other half
    // of a bladed compound clip, a copy), comes back under a fresh id.
    QHash<QString, QString> renamed;
    auto place = [&](const Clip& innerClip) -> std::optional<Clip> {
        auto part = shownPart(innerClip, sourceIn, sourceOut, offset);
        if (!part)
            return std::nullopt;
        // A changed length shows that the range cut the clip: 100 frames inside but 60 shown means
        // a fresh ID. The old ID is kept in renamed so children can be pointed to the new one.
        const bool cut = part->durationFrames != innerClip.durationFrames;
        if (cut || taken.contains(part->id)) {
            part->id = newUuidString();
            renamed.insert(innerClip.id, part->id);
        }
        taken.insert(part->id);
        return part;
    };
    QList<Clip> restored;
    for (const Clip& innerClip : inner->primaryStoryline)
        if (auto part = place(innerClip))
            restored.append(*part);
    QList<Clip> restoredConnected;
    for (const Clip& innerClip : inner->connectedClips)
        if (auto part = place(innerClip))
            restoredConnected.append(*part);
    // Runs after both lists are placed, when renamed is complete. Parents that kept their ID fall
    // back to it.
    for (Clip& child : restoredConnected)
        if (child.parentClipId)
            child.parentClipId = renamed.value(*child.parentClipId, *child.parentClipId);

    // Clips that hung on the compound clip go to the restored clip under their
    // connection point (or the nearest one before it).
    for (Clip& child : after.connectedClips) {
        if (child.parentClipId != clipID || restored.isEmpty())
            continue;
        const qint64 anchor = child.connectionFrame.value_or(child.timelineStartFrame);
        // Picks the latest start not after the anchor: with clips at 100, 160 and 220, anchor 200
        // gives the one at 160. An anchor before all of them stays with the first.
        const Clip* host = &restored.first();
        for (const Clip& candidate : restored)
            if (candidate.timelineStartFrame <= anchor && candidate.timelineStartFrame >= host->timelineStartFrame)
                host = &candidate;
        child.parentClipId = host->id;
    }
    after.primaryStoryline.append(restored);
    after.connectedClips.append(restoredConnected);
    // Taken after the restored clips are added but before packing, so followParents receives the
    // positions from both sides of the packing.
    const Timeline unpacked = after;
    after.primaryStoryline = TimelineEngine::constrainedPrimaryStoryline(after.primaryStoryline);
    after = TimelineEngine::followParents(unpacked, std::move(after));
    after.durationFrames = TimelineEngine::timelineDurationFrames(after);
    // The inner timeline stays in the project, so another clip that refers to it, such as the
    // other half after a blade, can still be opened.
    executeSnapshot(QStringLiteral("Break Apart Compound Clip"), *before, after, false);
    return true;
}

} // namespace oryn
