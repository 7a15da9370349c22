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

} // namespace oryn::NestedTimelines
