#include "Core/Engine/Timeline/NestedTimelines.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Models/Timeline/Clip.h"

#include <algorithm>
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

std::optional<Timeline> played(const Clip& clip, const QMap<QString, Timeline>& nested)
{
    const Timeline* stored = of(clip, nested);
    if (!stored)
        return std::nullopt;
    Timeline shown = *stored;
    const std::optional<QString>& angle = clip.details().multicamAngleID;
    if (clip.type == NLEClipType::multicam && angle) {
        const auto otherAngle = [&angle](const Clip& c) { return c.details().multicamAngleID != angle; };
        shown.primaryStoryline.removeIf(otherAngle);
        shown.connectedClips.removeIf(otherAngle);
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
            const std::optional<Timeline> inner = depth < kMaxDepth ? played(clip, nested) : std::nullopt;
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
