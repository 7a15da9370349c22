#include "Core/Engine/Timeline/NestedTimelines.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/ClipKind.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace oryn::NestedTimelines {

std::optional<Clip> shownPart(const Clip& inner, qint64 sourceIn, qint64 sourceOut, qint64 offset)
{
    const qint64 start = std::max(inner.timelineStartFrame, sourceIn);
    const qint64 end = std::min(frames::endOf(inner), sourceOut);
    if (end <= start)
        return std::nullopt;
    Clip part = inner;
    const qint64 head = frames::minus(start, inner.timelineStartFrame);
    part.sourceInFrame = frames::plus(inner.sourceInFrame, head);
    part.durationFrames = frames::minus(end, start);
    part.sourceOutFrame = frames::plus(part.sourceInFrame, part.durationFrames);
    part.timelineStartFrame = frames::notNegative(frames::plus(frames::minus(start, sourceIn), offset));
    part.selected = false;
    return part;
}

const Timeline* of(const Clip& clip, const QMap<QString, Timeline>& nested)
{
    const std::optional<QString>& id = clip.details().compoundTimelineId;
    if (!id)
        return nullptr;
    const auto found = nested.constFind(*id);
    return found == nested.cend() ? nullptr : &found.value();
}

namespace {

const MulticamClipGroup* groupOf(const Clip& clip, const Timeline& holder)
{
    const std::optional<QString>& id = clip.details().multicamGroupID;
    if (!id)
        return nullptr;
    for (const MulticamClipGroup& group : holder.multicamGroups)
        if (group.id == *id)
            return &group;
    return nullptr;
}

bool hasAngle(const MulticamClipGroup& group, const std::optional<QString>& angleID)
{
    return angleID && std::any_of(group.angles.cbegin(), group.angles.cend(), [&angleID](const MulticamAngle& a) {
               return a.id == *angleID;
           });
}

/// The parts of the angle clips of `stored` that the stretch [start, end) of the
/// program puts on the nested timeline, where they were. A clip cut by a switch
/// keeps its fades only at its own ends, and each part of it has an id of its own.
void addStretch(const Timeline& stored, const QString& angleID, qint64 start, qint64 end, Timeline& shown)
{
    const std::pair<const ClipList*, ClipList*> lists[] = {{&stored.primaryStoryline, &shown.primaryStoryline},
                                                           {&stored.connectedClips, &shown.connectedClips}};
    for (const auto& [from, to] : lists) {
        for (const Clip& inner : *from) {
            if (inner.details().multicamAngleID != angleID)
                continue;
            std::optional<Clip> part = shownPart(inner, start, end, start);
            if (!part)
                continue;
            const bool head = part->timelineStartFrame == inner.timelineStartFrame;
            const bool tail = frames::endOf(*part) == frames::endOf(inner);
            if (!head)
                part->editDetails().audio.fadeInFrames = 0;
            if (!tail)
                part->editDetails().audio.fadeOutFrames = 0;
            if (!head || !tail)
                part->id = inner.id + QStringLiteral("@") + QString::number(part->timelineStartFrame);
            part->parentClipId = inner.parentClipId;
            part->connectionFrame = inner.connectionFrame;
            to->append(*part);
        }
    }
}

} // namespace

QList<ProgramCut> program(const Clip& clip, const Timeline& holder)
{
    const std::optional<QString>& own = clip.details().multicamAngleID;
    const MulticamClipGroup* group = groupOf(clip, holder);
    if (!group)
        return own ? QList<ProgramCut>{{0, *own}} : QList<ProgramCut>{};
    std::optional<QString> first = hasAngle(*group, group->activeAngleID) ? group->activeAngleID
        : hasAngle(*group, own)                                           ? own
        : group->angles.isEmpty()                                         ? own
                                                                          : std::optional(group->angles.first().id);
    if (!first)
        return {};
    QList<ProgramCut> cuts{{0, *first}};
    QList<MulticamSwitchMarker> markers = group->switchMarkers;
    std::stable_sort(markers.begin(), markers.end(),
                     [](const MulticamSwitchMarker& a, const MulticamSwitchMarker& b) { return a.frame < b.frame; });
    for (const MulticamSwitchMarker& marker : markers) {
        // A cut to an angle the group no longer has switches nothing.
        if (!hasAngle(*group, marker.toAngleID))
            continue;
        const qint64 at = frames::notNegative(marker.frame);
        // A later cut on the same frame wins, as the cuts strip draws it.
        if (cuts.last().start == at)
            cuts.last().angleID = marker.toAngleID;
        else
            cuts.append({at, marker.toAngleID});
    }
    return cuts;
}

std::optional<Timeline> played(const Clip& clip, const Timeline& holder, const QMap<QString, Timeline>& nested)
{
    const Timeline* stored = of(clip, nested);
    if (!stored)
        return std::nullopt;
    Timeline shown = *stored;
    // A multicam clip nested in a compound clip keeps the group of the timeline the
    // Angle Editor edits it in: the holder's groups reach down to what it nests.
    for (const MulticamClipGroup& group : holder.multicamGroups)
        if (!std::any_of(shown.multicamGroups.cbegin(), shown.multicamGroups.cend(),
                         [&group](const MulticamClipGroup& g) { return g.id == group.id; }))
            shown.multicamGroups.append(group);
    const QList<ProgramCut> cuts = ClipKind::isMulticam(clip.type) ? program(clip, holder) : QList<ProgramCut>{};
    if (cuts.isEmpty())
        return shown;
    shown.primaryStoryline.clear();
    shown.connectedClips.clear();
    for (qsizetype i = 0; i < cuts.size(); ++i) {
        const qint64 end = i + 1 < cuts.size() ? cuts[i + 1].start : std::numeric_limits<qint64>::max();
        addStretch(*stored, cuts[i].angleID, cuts[i].start, end, shown);
    }
    return shown;
}

QMap<QString, Timeline> inUse(const QList<Timeline>& timelines, const QMap<QString, Timeline>& nested)
{
    QMap<QString, Timeline> kept;
    QList<const Timeline*> walk;
    for (const Timeline& timeline : timelines)
        walk.append(&timeline);
    while (!walk.isEmpty()) {
        const Timeline* timeline = walk.takeLast();
        for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips}) {
            for (const Clip& clip : *list) {
                const std::optional<QString>& id = clip.details().compoundTimelineId;
                if (!id || kept.contains(*id))
                    continue;
                const auto found = nested.constFind(*id);
                if (found == nested.cend())
                    continue;
                kept.insert(*id, *found);
                walk.append(&found.value());
            }
        }
    }
    return kept;
}

namespace {

void visitPlayed(const Timeline& timeline, const QMap<QString, Timeline>& nested, int depth, double scale,
                 const std::function<void(const Clip&, double)>& visit)
{
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (const Clip& clip : *list) {
            const std::optional<Timeline> inner = depth < kMaxDepth ? played(clip, timeline, nested) : std::nullopt;
            if (!inner) {
                visit(clip, double(clip.durationFrames) * scale);
                continue;
            }
            const qint64 shown = frames::minus(clip.sourceOutFrame, clip.sourceInFrame);
            if (shown <= 0 || clip.durationFrames <= 0)
                continue;
            Timeline part = *inner;
            for (ClipList* clips : {&part.primaryStoryline, &part.connectedClips}) {
                ClipList kept;
                for (const Clip& c : std::as_const(*clips))
                    if (auto p = shownPart(c, clip.sourceInFrame, clip.sourceOutFrame, 0))
                        kept.append(*p);
                *clips = kept;
            }
            visitPlayed(part, nested, depth + 1, scale * double(clip.durationFrames) / double(shown), visit);
        }
    }
}

} // namespace

void forEachPlayedClip(const Timeline& timeline, const QMap<QString, Timeline>& nested,
                       const std::function<void(const Clip& clip, double frames)>& visit)
{
    visitPlayed(timeline, nested, 0, 1.0, visit);
}

} // namespace oryn::NestedTimelines
